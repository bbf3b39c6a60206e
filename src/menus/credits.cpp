// The credits screen with every level's photo credit, the font and the sounds, and the main
// menu's button that leads there.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "menus/menus.hpp"
#include "ui/texts.hpp"
#include "ui/ui.hpp"

namespace sl {

// credits_list's numbers.
namespace field {
constexpr Field drag{"drag"};    // the list is being dragged
constexpr Field from{"from"};    // the pointer's display height at the press
constexpr Field start{"start"};  // the view's top at the press
constexpr Field max{"max"};      // the view's lowest top
}  // namespace field

namespace {

constexpr int kLevels = 50;

void credits_button_release(Game& g, Entity& e) {
    button_sound(g);
    e.scale = 1;
    e.timer[0] = 10;
}

// ---------------------------------------------------------------- the credits screen

// The list stands in the background's panel (x 36-444, y 160-604 of the screen) and scrolls
// within it: only lines wholly inside the panel are drawn.
constexpr double kPanelTop = 160, kPanelBottom = 604, kPad = 12;
constexpr double kTextX = 36 + 16;
constexpr double kTop = kPanelTop + kPad;  // the first line, unscrolled
constexpr double kLineH = 22;
constexpr double kExitX = 40, kExitY = 40;

constexpr const char* kFontCredit = "Noto Sans CJK SC — SIL Open Font License 1.1";
constexpr size_t kOtherCredits = 2;  // the font and the sounds

// Every level takes two lines, whatever its credit holds, so the list's height is fixed: the
// screen area is made that tall and the view scrolls over it, until the last line reaches the
// panel's bottom.
constexpr size_t kLines = 1 + 2 * kLevels + 2 + kOtherCredits;
constexpr double kAreaH = kTop + static_cast<double>(kLines) * kLineH + (kScreenH - (kPanelBottom - kPad));

// A licence by the name a reader knows, in place of its SPDX code; a code not listed shows as
// it is. A photo offered on the terms of two licences at once ("A AND B") names both, in their
// short forms ("GPL 2.0+ & FDL 1.3") so that the line still fits the panel.
std::string licence_name(const std::string& spdx, int idioma) {
    struct Name {
        std::string_view spdx, name, short_name;
        bool or_later;
    };
    static constexpr Name kNames[] = {
        {"CC-BY-2.0", "CC BY 2.0", "CC BY 2.0", false},
        {"CC-BY-4.0", "CC BY 4.0", "CC BY 4.0", false},
        {"CC-BY-SA-3.0", "CC BY-SA 3.0", "CC BY-SA 3.0", false},
        {"CC-BY-SA-4.0", "CC BY-SA 4.0", "CC BY-SA 4.0", false},
        {"CC0-1.0", "CC0 1.0", "CC0 1.0", false},
        {"GFDL-1.3-only", "GNU FDL 1.3", "FDL 1.3", false},
        {"GPL-2.0-or-later", "GNU GPL 2.0", "GPL 2.0+", true},
        {"GPL-3.0-only", "GNU GPL 3.0", "GPL 3.0", false},
        {"GPL-3.0-or-later", "GNU GPL 3.0", "GPL 3.0+", true},
        {"LGPL-3.0-only", "GNU LGPL 3.0", "LGPL 3.0", false},
    };
    if (const size_t at = spdx.find(" AND "); at != std::string::npos) {
        const auto short_name = [](std::string_view id) {
            for (const Name& n : kNames) {
                if (n.spdx == id) return std::string(n.short_name);
            }
            return std::string(id);
        };
        return short_name(std::string_view(spdx).substr(0, at)) + " & " +
               short_name(std::string_view(spdx).substr(at + 5));
    }
    if (spdx == "LicenseRef-PublicDomain") return shown(text(Text::PublicDomain, idioma));
    for (const Name& n : kNames) {
        if (n.spdx != spdx) continue;
        if (!n.or_later) return std::string(n.name);
        std::string s = shown(text(Text::OrLater, idioma));
        const size_t at = s.find('@');
        return at == std::string::npos ? std::string(n.name) : s.replace(at, 1, n.name);
    }
    return spdx;
}

std::vector<std::string> credit_lines(const Content& c, int idioma) {
    std::vector<std::string> lines = {shown(text(Text::Photographs, idioma))};
    for (int n = 1; n <= kLevels; ++n) {
        const Credit* cr = c.credit(n);
        const Credit none;
        const Credit& k = cr ? *cr : none;
        lines.push_back(shown(level_label(n, idioma)) + ": " + k.author);
        lines.push_back("    " + k.site + (k.licence.empty() ? "" : " — " + licence_name(k.licence, idioma)));
    }
    lines.emplace_back();
    lines.push_back(shown(text(Text::FontAndSounds, idioma)));
    lines.emplace_back(kFontCredit);
    lines.push_back(shown(text(Text::SoundsMade, idioma)));
    assert(lines.size() == kLines);
    return lines;
}

void list_create(Game& g, Entity& e) {
    e.num(field::drag) = 0;
    e.num(field::max) = std::max(0.0, g.screen().height - g.views.main().region.h);
}

// Dragging scrolls the list: the view follows the pointer's movement on the display.
void list_press(Game& g, Entity& e) {
    e.num(field::drag) = 1;
    e.num(field::from) = g.pointer().dy;
    e.num(field::start) = g.views.main().region.y;
}

void list_release(Game&, Entity& e) {
    e.num(field::drag) = 0;
}

void list_step(Game& g, Entity& e) {
    if (e.num(field::drag) != 1 || !g.pointer().held) return;
    const double y = e.num(field::start) - (g.pointer().dy - e.num(field::from));
    g.views.main().region.y = std::clamp(y, 0.0, e.num(field::max));
}

// The exit button stays at the top left of what the view shows.
void list_end_step(Game& g, Entity&) {
    const Rect& r = g.views.main().region;
    for (Entity* x : g.all("exit_button")) {
        x->x = r.x + kExitX;
        x->y = r.y + kExitY;
    }
}

void list_draw(Game& g, Entity&) {
    const Rect& r = g.views.main().region;
    // The backdrop stays behind the text however far the list is scrolled.
    const SpriteId bg = g.sprite("spr_credits_bg");
    if (bg != kNoSprite && r.y > 0) g.draw_image(bg, r.x, r.y);
    draw_header(g, Text::CreditsTitle, r.y);
    const std::vector<std::string> lines = credit_lines(g.content, g.s.idioma);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double y = kTop + static_cast<double>(i) * kLineH;
        if (lines[i].empty() || y < r.y + kPanelTop + 4 || y + kLineH > r.y + kPanelBottom - 4) continue;
        g.draw_text("fnt_small", kTextX, y, lines[i], kWhite);
    }
}

}  // namespace

void add_credits(Registry& r) {
    r.kind("credits_button", "spr_credits_button")
        .with(Event::Press, [](Game&, Entity& e) { e.scale = 0.9; })
        .with(Event::Leave, button_leave)
        .with(Event::Release, credits_button_release)
        .with(Event::Timer0, [](Game& g, Entity&) { g.go_to("room_credits"); });

    KindSpec& list = r.kind("credits_list")
                         .with(Event::Create, list_create)
                         .with(Event::PressAny, list_press)
                         .with(Event::ReleaseAny, list_release)
                         .with(Event::Step, list_step)
                         .with(Event::EndStep, list_end_step)
                         .with(Event::Draw, list_draw);
    list.layer = 1;  // behind the exit button

    ScreenDef s;
    s.name = "room_credits";
    s.background = "spr_credits_bg";
    s.backdrop = "spr_credits_around";  // the background without its pictures, carried on around it
    s.height = kAreaH;
    s.layout = {{"credits_list", 0, 0}, {"exit_button", kExitX, kExitY}};
    r.screens.add(std::move(s));
}

}  // namespace sl
