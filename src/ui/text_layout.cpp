/*
 * Breaks a text into lines and places an in-game dialog's panel, lines and buttons in screen
 * coordinates. `layout_dialog` passes the text to `wrap_text`, which splits it into paragraphs,
 * has `units_of` split each one into unbreakable units, and fills lines with them by the caller's
 * `width` function; `cut_word` handles a unit wider than a line. The panel's height follows from
 * the number of lines, and the buttons hang from its bottom edge. Nothing is kept between calls.
 */
#include "ui/text_layout.hpp"

#include <algorithm>
#include <cstdint>

#include "ui/texts.hpp"

namespace sl {
namespace {

constexpr double kPanelW = 400;
constexpr double kPad = 24;
constexpr double kButtonW = 140, kButtonH = 48, kButtonGap = 24;

// Length in bytes of the UTF-8 sequence starting with byte c (1 for a stray byte).
size_t utf8_len(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    // Bytes from 0xF8 up fail the test above and land here, where they count as 1.
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// `n` bytes must exist from `at` on; `units_of` clamps `n` for that. Example: E3 80 81 with n = 3
// gives 3 << 12 | 0 << 6 | 1 = 0x3001.
char32_t decode(std::string_view s, size_t at, size_t n) {
    // The step through unsigned char keeps bytes from 0x80 up from turning into huge values where
    // char is signed.
    const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[at + i])); };
    switch (n) {
        case 2:
            return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3:
            return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        case 4:
            return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

constexpr char32_t kBreakMark = 0x200B;  // zero width space: a line may break here

// Characters between which a line may break anywhere (unless the text marks its break points):
// CJK ideographs, kana, CJK punctuation, fullwidth forms.
bool breaks_anywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that must not start a line.
bool closing(char32_t c) {
    static constexpr char32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1F, 0xFF01, 0xFF1A,
                                            0xFF1B, 0xFF09, 0x300D, 0x300F, 0x3011, '?',    '!',
                                            '.',    ',',    ':',    ';',    ')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

struct Unit {
    std::string text;
    bool space = false;
};

// A paragraph as units that stay together on a line: words, single CJK characters (with any
// closing punctuation after them), and runs of blanks. A paragraph that holds break marks
// breaks only at them and at blanks, so a Chinese word is never split; the marks are dropped.
std::vector<Unit> units_of(std::string_view p) {
    std::vector<Unit> out;
    bool in_word = false;
    const bool marked = p.find("\u200B") != std::string_view::npos;
    for (size_t i = 0; i < p.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes left, so `decode`
        // never reads past them.
        const size_t n = std::min(utf8_len(static_cast<unsigned char>(p[i])), p.size() - i);
        const char32_t c = decode(p, i, n);
        const std::string_view ch = p.substr(i, n);
        i += n;
        if (c == kBreakMark) {
            // The mark adds no unit; it only makes the next ordinary character start a new one.
            in_word = false;
        } else if (c == ' ' || c == '\t') {
            // Blanks in a row share one unit, and a tab becomes one space, so `trim_right` needs
            // to look for spaces only.
            if (out.empty() || !out.back().space) out.push_back({"", true});
            out.back().text += ' ';
            in_word = false;
        } else if (closing(c) && !out.empty() && !out.back().space) {
            // `in_word` stays as it was, so "a.b" remains one unit. At the start or after a blank
            // there is nothing to join, and the character is handled like the others below.
            out.back().text += ch;
        } else if (breaks_anywhere(c) && !marked) {
            out.push_back({std::string(ch), false});
            in_word = false;
        } else {
            if (!in_word) out.push_back({"", false});
            out.back().text += ch;
            in_word = true;
        }
    }
    return out;
}

void trim_right(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Cuts a word wider than a line into pieces that fit (at least one character each).
std::vector<std::string> cut_word(const std::string& w, double max_w, const MeasureText& width) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < w.size();) {
        const size_t n = std::min(utf8_len(static_cast<unsigned char>(w[i])), w.size() - i);
        const std::string ch = w.substr(i, n);
        i += n;
        // The first character of a piece is taken unmeasured, so the loop moves on even when
        // `max_w` is narrower than one character.
        if (!cur.empty() && width(cur + ch) > max_w) {
            out.push_back(cur);
            cur.clear();
        }
        cur += ch;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

int font_size(std::string_view name) {
    struct Entry {
        std::string_view name;
        int size;
    };
    static constexpr Entry kSizes[] = {{"fnt_hud", 22},   {"fnt_score", 26},  {"fnt_level", 26},
                                       {"fnt_label", 16}, {"fnt_stats", 28},  {"fnt_dialog", 20},
                                       {"fnt_small", 14}, {"fnt_button", 20}, {"fnt_title", 28}};
    for (const Entry& e : kSizes) {
        if (e.name == name) return e.size;
    }
    return 22;
}

std::vector<std::string> wrap_text(std::string_view text, double max_w, const MeasureText& width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // `<=` gives an empty text one empty line, and a text ending in '#' an empty last line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("#\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        for (const Unit& u : units_of(text.substr(start, end - start))) {
            if (u.space) {
                // Blanks at the start of a line are dropped. Others are added unmeasured, since
                // `trim_right` removes them if the line ends there.
                if (!line.empty()) line += u.text;
                continue;
            }
            // The whole line is measured again with the unit. At one pixel a character and `max_w`
            // 10, "hello big world" gives "hello big" (9), then "world", as the joined 15 is too
            // wide.
            std::string tried = line + u.text;
            if (width(tried) <= max_w) {
                line = std::move(tried);
                continue;
            }
            trim_right(line);
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (width(u.text) <= max_w) {
                line = u.text;
            } else {
                auto pieces = cut_word(u.text, max_w, width);
                for (size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(pieces[i]);
                // The last piece stays open so that following units can join it. `pieces` is never
                // empty, because a unit that isn't blank holds at least one character.
                line = pieces.back();
            }
        }
        trim_right(line);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

DialogWords dialog_words(int idioma) {
    // The pointers lead into the static table behind `text`, so they outlive the call.
    return {text(Text::Yes, idioma).c_str(), text(Text::No, idioma).c_str(), text(Text::Ok, idioma).c_str()};
}

// The pointer leads into `buttons` and holds only while this layout exists and that vector is
// unchanged.
const DialogButton* DialogLayout::button_at(double x, double y) const {
    for (const DialogButton& b : buttons) {
        if (b.box.contains(x, y)) return &b;
    }
    return nullptr;
}

// `line_h` must be above 0, as the height is divided by it.
DialogLayout layout_dialog(const Dialog& d, int idioma, const MeasureText& width, double line_h) {
    DialogLayout l;
    auto lines = wrap_text(d.text, kPanelW - 2 * kPad, width);
    // Keep the panel on the screen however long the text is.
    const auto max_lines = static_cast<size_t>((kScreenH - 3 * kPad - kButtonH - 40) / line_h);
    // Lines past the limit are dropped from the end without a sign. At `line_h` 28.96, 480 / 28.96
    // leaves 16 lines.
    if (lines.size() > max_lines) lines.resize(max_lines);

    const double text_h = static_cast<double>(lines.size()) * line_h;
    const double h = kPad + text_h + kPad + kButtonH + kPad;
    l.panel = {(kScreenW - kPanelW) / 2, std::max(20.0, (kScreenH - h) / 2), kPanelW, h};
    double y = l.panel.y + kPad;
    for (auto& t : lines) {
        // The strings are moved out, so `lines` must not be read after this loop.
        l.lines.push_back({std::move(t), y});
        y += line_h;
    }
    const double by = l.panel.y + h - kPad - kButtonH;
    const DialogWords w = dialog_words(idioma);
    if (d.type == Dialog::Type::Message) {
        l.buttons.push_back({{(kScreenW - kButtonW) / 2, by, kButtonW, kButtonH}, w.ok, true, true});
    } else {
        // The pair is centred as one block: (480 - 280 - 24) / 2 = 88, so the buttons start at x
        // 88 and 252.
        const double x0 = (kScreenW - 2 * kButtonW - kButtonGap) / 2;
        l.buttons.push_back({{x0, by, kButtonW, kButtonH}, w.yes, true, d.default_yes});
        l.buttons.push_back(
            {{x0 + kButtonW + kButtonGap, by, kButtonW, kButtonH}, w.no, false, !d.default_yes});
    }
    return l;
}

}  // namespace sl
