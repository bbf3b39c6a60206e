// The promotion screen: our six other games in a 3 x 2 grid with their titles, the featured game's
// store button, and the share, social and rating buttons in a row.
#include <string>

#include "game/game.hpp"
#include "promo/promo_kinds.hpp"
#include "promo/settings.hpp"

namespace sl {

namespace {

constexpr double kTitleBelow = 56;  // from an icon's centre to the middle of its title

void draw_titles(Game& g, Entity&) {
    const PromoSettings p = promo_settings(g.content);
    for (int n = 1; n <= 6; ++n) {
        const Entity* icon = g.first("pub" + std::to_string(n));
        if (!icon) continue;
        g.draw_text("fnt_small", icon->x, icon->y + kTitleBelow, p.games[static_cast<size_t>(n - 1)].title,
                    kWhite, Align::Center);
    }
}

}  // namespace

void add_room_pub(Registry& r) {
    r.kind("pub_titles").with(Event::Draw, draw_titles);

    ScreenDef s;
    s.name = "room_pub";
    s.background = "spr_pub_bg";
    s.layout = {{"pub1", 100, 170}, {"pub2", 240, 170}, {"pub3", 380, 170},   {"pub4", 100, 320},
                {"pub5", 240, 320}, {"pub6", 380, 320}, {"pub_titles", 0, 0}, {"gplay", 240, 460},
                {"fb", 160, 560},   {"tw", 240, 560},   {"gp", 320, 560},     {"backmenu", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
