// Text layout shared by every backend: the font sizes by name, line breaking, and where the
// parts of an in-game dialog go on the 480 x 640 screen. The backends and the screenshot draw
// from this one layout, and hit-test the dialog's buttons with it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/view.hpp"

namespace sl {

// Width in screen pixels of a text in the dialog font.
using MeasureText = std::function<double(std::string_view)>;

struct DialogLine {
    std::string text;
    double y = 0;  // top; lines are centred on the panel
};

struct DialogButton {
    Rect box;
    std::string label;
    bool yes = true;           // the answer a press gives
    bool highlighted = false;  // the default answer, the one Enter gives
};

struct DialogLayout {
    Rect panel;
    double radius = 16;
    std::vector<DialogLine> lines;
    std::vector<DialogButton> buttons;

    // The button holding the point, or nullptr.
    const DialogButton* button_at(double x, double y) const;
};

inline constexpr const char* kDialogFont = "fnt_dialog";

// Font sizes in screen pixels by the names game code uses; unknown names take fnt_hud's.
int font_size(std::string_view name);
// The game font's line height (ascent plus descent) in ems.
inline constexpr double kFontLineHeight = 1.448;

// Splits a text into lines no wider than max_w: '#' and '\n' break lines, Latin text breaks
// between words (a word wider than a line is cut), Chinese and Japanese text at its break marks
// (U+200B) where it has them, else between any two characters; never before closing punctuation.
std::vector<std::string> wrap_text(std::string_view text, double max_w, const MeasureText& width);

// The button words in the language `idioma` (0 English ... 5 Chinese; others give English).
struct DialogWords {
    const char* yes;
    const char* no;
    const char* ok;
};
DialogWords dialog_words(int idioma);

DialogLayout layout_dialog(const Dialog& d, int idioma, const MeasureText& width, double line_h);

}  // namespace sl
