// The rating prompt. Its counter `review` grows by one at every find (taps.cpp) and at every win
// panel while below 90; at a win panel the prompt is asked two frames later while the count lies
// between 40 and 97. The answer decides whether it ever comes again: 99 ends the asking, 0 starts
// the counting over.
#include "game/game.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "ui/texts.hpp"

namespace sl {

bool review_count_win(Game& g) {
    if (g.s.review < 90) g.s.review += 1;
    return g.s.review >= 40 && g.s.review < 98;
}

namespace {

// The back key on either question means "not now": the counting starts over, as after a yes
// and a no, and the prompt comes again later.
void review_later(Runtime& rt) {
    game(rt).s.review = 0;
}

}  // namespace

void review_prompt(Game& g) {
    g.ask(
        question_text(Question::ReviewLike, g.s.idioma),
        [](Runtime& rt, bool likes) {
            Game& g = game(rt);
            if (!likes) {
                g.s.review = 99;
                return;
            }
            g.ask(
                question_text(Question::ReviewRate, g.s.idioma),
                [](Runtime& rt, bool rates) {
                    Game& g = game(rt);
                    if (rates) {
                        g.pf.links.open_url(settings(g).own_store_url());
                        g.s.review = 99;
                    } else {
                        g.s.review = 0;
                    }
                },
                AskKeys{.default_yes = true, .on_back = review_later});
        },
        AskKeys{.default_yes = true, .on_back = review_later});
}

}  // namespace sl
