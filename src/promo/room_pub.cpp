// The promotion screen: our six other games in a 3 x 2 grid with their titles, the featured game's
// store button, the share, social and rating buttons in a row, and the way back to the main menu.
#include <string>

#include "game/game.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "ui/texts.hpp"

namespace sl {

namespace {

constexpr double kTitleBelow = 56;  // from an icon's centre to the middle of its title
// The "Sample" tag while the settings hold the shipped examples: beside the screen's medallion
// (40 px round at (240, 96)), level with its middle, so it marks the whole screen and covers
// no game.
constexpr double kSampleW = 84, kSampleH = 22;
constexpr double kSampleX = 240 + 40 + 12, kSampleY = 96 - kSampleH / 2;

void draw_titles(Game& g, Entity&) {
    const PromoSettings& p = settings(g);
    for (int n = 1; n <= 6; ++n) {
        const Entity* icon = g.first("pub" + std::to_string(n));
        if (!icon) continue;
        g.draw_text("fnt_small", icon->x, icon->y + kTitleBelow, p.games[static_cast<size_t>(n - 1)].title,
                    kWhite, Align::Center);
    }
    if (p.sample) {
        g.draw_rect(kSampleX, kSampleY, kSampleW, kSampleH, 0x000000, 0.55);
        g.draw_text("fnt_small", kSampleX + kSampleW / 2, kSampleY + 2, shown(text(Text::Sample, g.s.idioma)),
                    0xFFD37A, Align::Center);
    }
}

}  // namespace

void add_room_pub(Registry& r) {
    r.kind("pub_titles").with(Event::Draw, draw_titles);

    ScreenDef s;
    s.name = "room_pub";
    s.background = "spr_pub_bg";
    s.backdrop = "spr_pub_around";  // the background without its pictures, carried on around it
    // Inside the background's panel (x 36-444, y 160-605), below its logo.
    s.layout = {{"pub1", 110, 225},      {"pub2", 240, 225}, {"pub3", 370, 225},   {"pub4", 110, 365},
                {"pub5", 240, 365},      {"pub6", 370, 365}, {"pub_titles", 0, 0}, {"gplay", 240, 475},
                {"fb", 160, 555},        {"tw", 240, 555},   {"gp", 320, 555},     {"exit_button", 40, 40},
                {"language_setup", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
