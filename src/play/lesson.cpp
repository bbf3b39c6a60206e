// The first play's lesson: until the player's first tap on the play screen, a panel across the
// gap between the photos says what to do. It takes no tap of its own: the first tap anywhere
// does what it always does, and puts the lesson away for good.
//
// A save that shows play counts as taught, and a find, a miss and a hint save their counters at
// once: a first tap on a photo needs no save of its own. Only a visit whose taps saved none of
// them (buttons, drags) writes the save's "taught" key, as the back key leaves the play screen
// (the only way out of it before a win or a loss), so that no tap of the level writes more
// than it always has.
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/save.hpp"
#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr double kLineH = 29;  // the dialog font's line height
constexpr double kPadY = 12, kMarginX = 16;
constexpr Colour kPanel = 0x161B33, kEdge = 0xF08A24, kWords = 0xFFFFFF;

std::vector<std::string> lesson_lines(int idioma) {
    const std::string& t = text(Text::FirstLevelHelp, idioma);
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t end = t.find('#', at);
        lines.push_back(shown(t.substr(at, end == std::string::npos ? std::string::npos : end - at)));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace

LessonBox lesson_box(int idioma) {
    const double h = static_cast<double>(lesson_lines(idioma).size()) * kLineH + 2 * kPadY;
    const double mid = kPhotoTop + kPhotoH + kPhotoGap / 2.0;
    return {kMarginX, mid - h / 2, kScreenW - 2 * kMarginX, h};
}

void draw_lesson(Game& g) {
    if (g.s.taught) return;
    const LessonBox b = lesson_box(g.s.idioma);
    g.draw_rect(b.x, b.y, b.w, b.h, kPanel, 0.86);
    g.draw_rect(b.x, b.y, b.w, 3, kEdge, 1);
    g.draw_rect(b.x, b.y + b.h - 3, b.w, 3, kEdge, 1);
    const std::vector<std::string> lines = lesson_lines(g.s.idioma);
    for (size_t i = 0; i < lines.size(); ++i) {
        g.draw_text("fnt_dialog", kScreenW / 2.0, b.y + kPadY + kLineH * static_cast<double>(i), lines[i],
                    kWords, Align::Center);
    }
}

bool saved_play(const Game& g) {
    return g.s.ok > 0 || g.s.no > 0 || g.s.hint > 0;
}

void end_lesson(Game& g) {
    if (g.s.taught) return;
    g.s.taught = true;
    g.s.taught_unsaved = !saved_play(g);
}

void keep_lesson(Game& g) {
    if (!g.s.taught_unsaved) return;
    g.s.taught_unsaved = false;
    if (!saved_play(g)) save_keys(g, {"taught"});
}

}  // namespace sl
