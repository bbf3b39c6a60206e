// The level select screen: its builder, the labels under the thumbnails, and the screen.
#include <string>

#include "levelselect/levelselect.hpp"
#include "promo/promo.hpp"
#include "ui/texts.hpp"

namespace sl {

namespace {

void build(Game& g, Entity&) {
    ads_remove_banner(g);
    for (int n = 1; n <= 50; ++n) {
        const AreaPoint at = thumbnail_at(n);
        g.create(std::string("mini") + (n < 10 ? "0" : "") + std::to_string(n), at.x, at.y);
    }
    g.create("more_c", 240, 2692);
    for (int n = 1; n <= 50; ++n) {
        const AreaPoint at = thumbnail_at(n);
        g.create("recuadro", at.x, at.y);
    }
    // At the height of the labels, by the rule of the rows (levels 11 and 12 included).
    for (double x : {140.0, 342.0}) {
        for (int row = 0; row < 25; ++row) g.create("test", x, 218 + 100 * row);
    }
    for (int n = 1; n <= 50; ++n) {
        if (g.s.nivel_of(n) != 2) continue;
        const AreaPoint at = thumbnail_at(n);
        g.create("lvlcompleted", at.x, at.y);
    }
}

// The labels' letters stand from y 207 in the first row, in the middle of the band under the
// thumbnail: the label font's line begins 7 px above its capitals (its ascent, 1.16 em, less
// its cap height, 0.73 em, at 16 px), so the line is drawn from 7 px higher.
constexpr double kLabelLetters = 207, kLabelLineAbove = 7;

// "Level N" and the found count under each thumbnail, on the area so they scroll with it.
void draw_labels(Game& g, Entity&) {
    for (int n = 1; n <= 50; ++n) {
        const int row = (n - 1) / 2;
        const double y = kLabelLetters - kLabelLineAbove + 100 * row;
        const bool odd = n % 2 == 1;
        g.draw_text("fnt_label", odd ? 70 : 272, y, shown(level_label(n, g.s.idioma)), kWhite, Align::Left);
        g.draw_text("fnt_label", odd ? 175 : 377, y, std::to_string(g.s.grid.get(n - 1, Grid::kCount)) + "/5",
                    kWhite, Align::Left);
    }
}

}  // namespace

void add_levelselect_screen(Registry& r) {
    r.kind("pantallas1").with(Event::Create, build).visible = false;
    KindSpec& labels = r.kind("draw").with(Event::Draw, draw_labels);
    labels.layer = 8;

    ScreenDef s;
    s.name = "room_01_level";
    s.width = kSelectW;
    s.height = kSelectH;
    // A tall or wide display shows the menu's art around the list rather than black.
    s.backdrop = "spr_menu_bg";
    // The view starts at the top of the area. The builder first; the fixed entities take their
    // screen places from their layout positions.
    s.layout = {{"pantallas1", 0, 0},       {"view", 0, 0},           {"draw", 0, 0},
                {"level_cartel", 240, 320}, {"level_back", 0, 0},     {"level_top", 0, 275},
                {"level_bot", 240, 640},    {"exit_button", 60, 608}, {"language_setup", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
