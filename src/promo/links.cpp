// The buttons that lead out of the game: the social page, the share message with the score, the
// game's store page, the store pages of our six other games, and the small more-games button.
#include <string>

#include "game/game.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "ui/buttons.hpp"

namespace sl {

namespace {

void open(Game& g, const std::string& url) {
    g.pf.links.open_url(url);
}

// Other game n's button: a press inside its 84 x 84 box shrinks it; every release over it opens
// the store page, pressed before or not (the box only decides the size).
template <int N>
void add_pub(Registry& r) {
    r.kind("pub" + std::to_string(N), "spr_pub" + std::to_string(N))
        .with(Event::Create,
              [](Game& g, Entity& e) {
                  e.num(field::go) = 0;
                  const SpriteId icon = g.sprite(settings(g).games[N - 1].icon);
                  if (icon != kNoSprite) e.sprite = icon;
              })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, 42, 42); })
        .with(Event::Leave, button_leave)
        .with(Event::Release, [](Game& g, Entity& e) {
            if (in_box(g, e, 42, 42) && e.num(field::go) == 1) e.scale = 1;
            open(g, settings(g).game_url(N));
        });
}

}  // namespace

std::string share_url(const Game& g) {
    const PromoSettings& p = settings(g);
    // Plus signs stand for blanks; the store address goes in as it is.
    return p.share_page + std::to_string(g.score) + "+Score+playing+" + p.own_store_url();
}

void add_links(Registry& r) {
    r.kind("fb", "spr_fb").with(Event::Release, [](Game& g, Entity&) { open(g, settings(g).social_page); });
    r.kind("tw", "spr_tw").with(Event::Release, [](Game& g, Entity&) { open(g, share_url(g)); });
    r.kind("gp", "spr_gp").with(Event::Release, [](Game& g, Entity&) {
        open(g, settings(g).own_store_url());
    });

    // A push button with a 36 x 36 box that acts at once.
    r.kind("more", "spr_more_small")
        .with(Event::Create, [](Game&, Entity& e) { e.num(field::go) = 0; })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, 18, 18); })
        .with(Event::Leave, button_leave)
        .with(Event::Release, [](Game& g, Entity& e) {
            if (!button_release(g, e, 18, 18)) return;
            button_sound(g);
            g.go_to("room_pub");
        });

    add_pub<1>(r);
    add_pub<2>(r);
    add_pub<3>(r);
    add_pub<4>(r);
    add_pub<5>(r);
    add_pub<6>(r);

    // The featured game: its store page 10 frames after the release, the main menu one frame later.
    r.kind("gplay", "spr_gplay")
        .with(Event::Press, [](Game&, Entity& e) { e.scale = 0.9; })
        .with(Event::Leave, button_leave)
        .with(Event::Release,
              [](Game&, Entity& e) {
                  e.scale = 1;
                  e.timer[0] = 10;
                  e.timer[1] = 11;
              })
        .with(Event::Timer0, [](Game& g, Entity&) { open(g, settings(g).game_url(6)); })
        .with(Event::Timer1, [](Game& g, Entity&) { g.go_to("room_00_start"); });
}

}  // namespace sl
