// exit_button, the way back to the main menu from the options, statistics, credits, level select
// and promotion screens, and the header the first three show beside it.
#include "ui/text_layout.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr const char* kTitleFont = "fnt_title";
constexpr double kTitleY = 40;  // the exit button's row
// The top of a line whose capitals (or ideographs) are centred on y lies this many ems above y.
constexpr double kCentreToTop = 0.79;
constexpr double kTitleStroke = 0.04;  // of the size: a semi-bold weight
constexpr Colour kTitleShade = 0x10142C;
constexpr double kTitleShadeAlpha = 0.5;

}  // namespace

void draw_header(Game& g, Text title, double view_top) {
    const double size = font_size(kTitleFont);
    const double top = view_top + kTitleY - kCentreToTop * size;
    const std::string word = shown(text(title, g.s.idioma));
    const double stroke = size * kTitleStroke;
    g.draw_text(kTitleFont, kScreenW / 2.0, top + 2, word, kTitleShade, Align::Center, 1, stroke,
                kTitleShadeAlpha);
    g.draw_text(kTitleFont, kScreenW / 2.0, top, word, kWhite, Align::Center, 1, stroke);
}

void add_exit_button(Registry& r) {
    // Any release over it leads to the main menu at once; no press state, no sound. The back key
    // does the same, on every screen that has one.
    const auto leave = [](Game& g, Entity&) { g.go_to("room_00_start"); };
    r.kind("exit_button", "spr_exit").with(Event::Release, leave).with(Event::Back, leave);
}

}  // namespace sl
