// The rating prompt, the outbound links and the promotion screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "promo_fixture.hpp"
#include "ui/texts.hpp"

using namespace sl;
using namespace sltest;

// ---------------------------------------------------------------- the rating prompt

TEST(Review, AskedAtTheSeventhWonLevel) {
    // Wins seven levels in a row from a fresh state and checks that the first six panels pass
    // without a question. The counter rises by six per level, five finds plus the win, so it reads
    // 36 after the sixth level and 42 after the seventh.
    Promo p;
    p.run("ad Not Ready\n");
    p.play_from_menu();
    for (int won = 1; won <= 7; ++won) {
        SCOPED_TRACE(won);
        p.win_taps();
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        // The frame the panel appeared in, kept so the delay of the dialog can be measured from it
        // below.
        const int panel = static_cast<int>(p.G().frame());
        EXPECT_EQ(p.G().s.review, 6 * won);
        if (won < 7) {
            // Longer than the two frames the prompt takes after a panel, so a prompt that came too
            // early would be open by now.
            p.s->wait(5);
            ASSERT_FALSE(p.G().dialog());
            p.panel("next");
        } else {
            p.s->wait(5);  // stops when the dialog opens
            ASSERT_TRUE(p.G().dialog());
            EXPECT_EQ(static_cast<int>(p.G().frame()) - panel, 2);
            EXPECT_EQ(p.G().dialog()->text, "Did you like this game?");
            // The win save, one frame after the panel, holds the counted value.
            EXPECT_NE(p.dir.read("save.ini").find("review=42"), std::string::npos);
        }
    }
}

// Calls review_prompt directly, without playing, and feeds it one answer per question. A first
// "no" ends it at 99, two times "yes" opens the store page and also gives 99, and "yes" then "no"
// puts the counter back to 0, from where it can climb to the prompt again.
TEST(Review, TheAnswersDecideWhetherItComesAgain) {
    struct Case {
        std::vector<bool> answers;
        int review;
        bool store;
    };
    for (const Case& c :
         {Case{{false}, 99, false}, Case{{true, true}, 99, true}, Case{{true, false}, 0, false}}) {
        // Gives each case its own trace number: 10 for a single "no", 21 for yes-yes, 20 for
        // yes-no.
        SCOPED_TRACE(c.answers.size() * 10 + c.answers.back());
        Promo p;
        // Pins the language whose texts are compared below.
        p.G().s.idioma = 0;
        review_prompt(p.G());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_TRUE(p.G().dialog());
            EXPECT_EQ(p.G().dialog()->text, i == 0 ? "Did you like this game?"
                                                   : "Help us doing a review of this game on Google "
                                                     "Play. Can you rate this game?");
            // No frame runs between the answers: a "yes" to the first question must have opened
            // the second by the time the loop comes round.
            p.G().answer(c.answers[i]);
        }
        EXPECT_FALSE(p.G().dialog());
        EXPECT_EQ(p.G().s.review, c.review);
        const auto urls = Promo::names(p.calls("url"));
        EXPECT_EQ(urls, c.store ? Strings{kStore + "org.secondlook.game"} : Strings{});
    }
}

TEST(Review, CountingAtAWin) {
    // The value before the win panel counts, and whether the prompt comes two frames later.
    struct Case {
        int before, after;
        bool prompt;
    };
    // The cases sit on both sides of each limit: 39 counts up to 40 and prompts while 38 stops
    // short at 39; 92 no longer counts but still prompts; 97 is the last value that prompts, 98
    // the first that stays silent.
    for (const Case& c : {Case{38, 39, false}, Case{39, 40, true}, Case{89, 90, true}, Case{92, 92, true},
                          Case{97, 97, true}, Case{98, 98, false}, Case{120, 120, false}}) {
        SCOPED_TRACE(c.before);
        Promo p;
        p.run("ad Not Ready\n");
        p.play_from_menu();
        p.win_taps();
        // Set after the fifth find, which has already counted, and before the panel counts the
        // win. Set before the taps, 38 would reach the panel as 43.
        p.G().s.review = c.before;
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        EXPECT_EQ(p.G().s.review, c.after);
        p.s->wait(3);
        EXPECT_EQ(p.G().dialog().has_value(), c.prompt);
    }
}

TEST(Review, AskedInThePlayersLanguage) {
    Promo p;
    p.G().s.idioma = 1;
    review_prompt(p.G());
    ASSERT_TRUE(p.G().dialog());
    EXPECT_EQ(p.G().dialog()->text, "¿Te ha gustado este juego?");
    // Changed while the first dialog is still open, so only the second question can pick it up.
    p.G().s.idioma = 5;  // the second question takes the language when it is asked
    p.G().answer(true);
    ASSERT_TRUE(p.G().dialog());
    EXPECT_EQ(sl::shown(p.G().dialog()->text),
              "请帮我们在 Google Play 上评价这个游戏。你愿意给这个游戏打分吗？");
}

// ---------------------------------------------------------------- links and the promotion screen

namespace {

// Jumps straight to the promotion screen and drops the url calls logged so far, so a test sees
// only the pages it opens itself.
void to_pub(Promo& p) {
    p.to_menu();
    p.G().go_to("room_pub");
    p.s->wait(1);
    ASSERT_EQ(p.room(), "room_pub");
    p.calls("url");
}

// Centre of the first entity of that kind. A missing one is reported as a failure and gives (0,
// 0), so the test goes on without reading through a null pointer.
std::pair<double, double> at(Promo& p, const char* kind) {
    const Entity* e = p.G().first(kind);
    EXPECT_TRUE(e) << kind;
    return e ? std::pair{e->x, e->y} : std::pair{0.0, 0.0};
}

}  // namespace

TEST(Links, EachButtonOpensItsPage) {
    Promo p;
    to_pub(p);
    // A negative score must reach the tweet with its minus sign.
    p.G().score = -150;
    const std::string tweet =
        "https://twitter.com/intent/tweet?text=-150+Score+playing+" + kStore + "org.secondlook.game";
    const struct {
        const char* kind;
        std::string url;
    } cases[] = {{"fb", "https://www.facebook.com/secondlookgame"},
                 {"tw", tweet},
                 {"gp", kStore + "org.secondlook.game"},
                 {"pub1", kStore + "org.secondlook.marbledrift"},
                 {"pub4", kStore + "org.secondlook.paperharbour"},
                 {"pub6", kStore + "org.secondlook.sevenkeys"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto [x, y] = at(p, c.kind);
        p.s->tap(x, y);
        // Taking the calls also removes them, so each round must find exactly one url, its own.
        EXPECT_EQ(Promo::names(p.calls("url")), Strings{c.url});
        EXPECT_EQ(p.room(), "room_pub");
    }
    p.G().score = 2400;
    EXPECT_EQ(share_url(p.G()),
              "https://twitter.com/intent/tweet?text=2400+Score+playing+" + kStore + "org.secondlook.game");
}

TEST(Links, PubOpensOnAReleaseAfterAPressElsewhere) {
    Promo p;
    to_pub(p);
    auto [x, y] = at(p, "pub3");
    p.s->down(240, 620);  // nothing there
    p.s->wait(1);
    // 30 px off the centre on both axes still counts as on the icon. Move and release share the
    // next frame, with no hover frame in between.
    p.s->move(x + 30, y - 30);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(Promo::names(p.calls("url")), Strings{kStore + "org.secondlook.nighttiles"});
    EXPECT_EQ(p.G().first("pub3")->scale, 1);

    // Pressed inside: drawn at 0.9, full size again at the release, which opens the page too.
    p.s->down(x, y);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.G().first("pub3")->scale, 0.9);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(p.G().first("pub3")->scale, 1);
    EXPECT_EQ(Promo::names(p.calls("url")), Strings{kStore + "org.secondlook.nighttiles"});

    // A slide off restores the size; the release elsewhere opens nothing.
    p.s->down(x, y);
    p.s->wait(1);
    p.s->move(240, 620);
    p.s->wait(1);
    EXPECT_EQ(p.G().first("pub3")->scale, 1);
    p.s->up();
    p.s->wait(1);
    EXPECT_TRUE(p.calls("url").empty());
}

TEST(Links, GplayOpensTenFramesAfterTheReleaseAndLeavesOneLater) {
    Promo p;
    to_pub(p);
    auto [x, y] = at(p, "gplay");
    p.s->down(x, y);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.G().first("gplay")->scale, 0.9);
    p.s->up();
    p.s->wait(1);  // the release
    const auto released = static_cast<int>(p.G().frame());
    EXPECT_EQ(p.G().first("gplay")->scale, 1);
    // Stops one frame short of the tenth, to show that nothing opens early.
    p.s->wait(9);
    EXPECT_TRUE(p.calls("url").empty());
    p.s->wait(1);
    const auto urls = p.calls("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], kStore + "org.secondlook.sevenkeys");
    // The log entry carries its own frame number, so the delay is checked exactly and not just by
    // the waits above.
    EXPECT_EQ(urls[0]["frame"].get<int>() - released, 10);
    EXPECT_EQ(p.room(), "room_pub");
    EXPECT_TRUE(p.calls("sound").empty());
    // The screen changes at frame 11 after the release, one later than the url.
    p.s->wait(1);
    EXPECT_EQ(p.room(), "room_00_start");
}

TEST(Links, MoreIsAPushButtonThatActsAtOnce) {
    struct Case {
        int sonido;
        bool sound;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.sonido);
        Promo p;
        p.to_menu();
        p.G().s.sonido = c.sonido;
        // Places the button on the menu by hand, at a spot the taps below can rely on.
        p.G().create("more", 440, 600);
        // A release without a press inside its box does nothing.
        p.s->down(400, 600);
        p.s->wait(1);
        p.s->move(440, 600);
        p.s->up();
        p.s->wait(1);
        EXPECT_EQ(p.room(), "room_00_start");
        // Discards the sounds logged so far; only those of the next press are counted.
        p.calls("sound");
        p.s->down(440, 600);
        p.s->wait(1);
        EXPECT_DOUBLE_EQ(p.G().first("more")->scale, 0.9);
        p.s->up();
        p.s->wait(1);
        // One frame after the release, with none of the ten-frame delay of gplay.
        EXPECT_EQ(p.room(), "room_pub");
        const auto sounds = Promo::names(p.calls("sound"));
        EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
    }
}

TEST(PromotionScreen, SixGamesWithTheirTitlesAndTheButtons) {
    Promo p;
    to_pub(p);
    // Titles come from the same content the game loaded, so the check follows the settings instead
    // of repeating them.
    const PromoSettings settings = promo_settings(p.G().content);
    const DrawList& list = p.G().render();
    std::vector<std::pair<double, double>> icons;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const Entity* icon = p.G().first("pub" + std::to_string(n));
        ASSERT_TRUE(icon);
        EXPECT_EQ(p.G().sprites().at(icon->sprite).name, "spr_pub" + std::to_string(n));
        int titles = 0;
        for (const DrawCmd& d : list.world) {
            if (d.type != DrawCmd::Type::Text || d.text != settings.games[static_cast<size_t>(n - 1)].title)
                continue;
            ++titles;
            EXPECT_EQ(d.font, "fnt_small");
            EXPECT_EQ(d.align, Align::Center);
            EXPECT_EQ(d.x, icon->x);
            EXPECT_GT(d.y, icon->y + 42);  // under the icon
        }
        EXPECT_EQ(titles, 1);
        // Compares with the icons before this one, so each pair is checked once and no icon
        // against itself. Being 120 px apart on one axis is enough.
        for (auto [x, y] : icons) EXPECT_TRUE(std::abs(x - icon->x) >= 120 || std::abs(y - icon->y) >= 120);
        icons.emplace_back(icon->x, icon->y);
    }
    for (const char* k : {"fb", "tw", "gp", "gplay"}) EXPECT_EQ(p.G().count(k), 1) << k;
    // The way back to the main menu.
    p.run("tap @exit_button\n");
    EXPECT_EQ(p.room(), "room_00_start");
}
