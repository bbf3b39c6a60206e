// The main menu, the hub of the other screens, with the play button's search for the next
// unfinished level and the exit question on the back key.
#include <algorithm>
#include <string>
#include <utility>

#include "game/game.hpp"
#include "menus/menus.hpp"
#include "promo/promo.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace field {
constexpr Field searched{"searched"};  // start: levels looked at by the search
}  // namespace field

namespace {

void play_release(Game& g, Entity& e) {
    if (!button_release(g, e, 71, 25)) return;
    button_sound(g);
    if (g.s.ok == 250) {
        g.go_to("room_pub");
        return;
    }
    e.num(field::searched) = 0;
    e.timer[0] = 1;
}

// One level per frame: skip completed levels (found count 5), wrapping after 50.
void play_search(Game& g, Entity& e) {
    if (g.s.level > 50 || g.s.level < 1) g.s.level = 1;
    if (g.s.grid.get(g.s.row(), Grid::kCount) == 5) {
        // Every level done although not every difference is counted (a hand-edited save):
        // the promotion screen, as when all are found, rather than searching forever.
        if (++e.num(field::searched) >= 50) {
            g.go_to("room_pub");
            return;
        }
        g.s.level += 1;
        e.timer[0] = 1;
    } else {
        e.timer[1] = 10;
    }
}

void exit_question(Game& g, Entity&) {
    if (g.pf.audio.playing("sound_background")) g.pf.audio.stop("sound_background");
    button_sound(g);
    // The game may end here: every save handed to the writer reaches the disk first.
    g.pf.ini.flush();
    g.ask(text(Text::ExitQuestion, g.s.idioma), [](Runtime& rt, bool yes) {
        if (yes) rt.end_game();
    });
}

// Once, on the main menu: what the save loader found that the player must know.
void show_save_notice(Game& g, Entity&) {
    using Kind = SaveNotice::Kind;
    const SaveNotice notice = std::exchange(g.save_notice, SaveNotice{});
    Text t = Text::SaveDamaged;
    switch (notice.kind) {
        case Kind::None:
            return;
        case Kind::Damaged:
            t = Text::SaveDamaged;
            break;
        case Kind::DamagedNoCopy:
            t = Text::SaveDamagedNoCopy;
            break;
        case Kind::Unreadable:
            t = Text::SaveUnreadable;
            break;
        case Kind::Locked:
            t = Text::SaveLocked;
            break;
        case Kind::NoFolder:
            t = Text::SaveNoFolder;
            break;
    }
    std::string message = text(t, g.s.idioma);
    if (const size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, notice.backup);
    g.message(message);
}

}  // namespace

void add_main_menu(Registry& r) {
    // The title fades in over 20 frames and stays.
    r.kind("title_logo", "spr_title")
        .with(Event::Create, [](Game&, Entity& e) { e.alpha = 0; })
        .with(Event::Step, [](Game&, Entity& e) {
            if (e.alpha < 1) e.alpha = std::min(1.0, e.alpha + 0.05 + 1e-9);
        });

    r.kind("start", "spr_play_en")
        .with(Event::Create, [](Game&, Entity& e) { e.num(field::go) = 0; })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, 71, 25); })
        .with(Event::Leave, button_leave)
        .with(Event::Draw, draw_worded_button)
        .with(Event::Release, play_release)
        .with(Event::Timer0, play_search)
        .with(Event::Timer1, [](Game& g, Entity&) { g.go_to("room_level"); });
    menu_button(r, "level_button", "spr_level_en", [](Game& g, Entity&) { g.go_to("room_01_level"); });
    menu_button(r, "options", "spr_options_en", [](Game& g, Entity&) { g.go_to("room_02_opciones"); });
    menu_button(r, "stats", "spr_stats_en", [](Game& g, Entity&) { g.go_to("room_status"); });
    menu_button(r, "more_c", "spr_more_en", [](Game& g, Entity&) { g.go_to("room_pub"); });

    r.kind("salir")
        .with(Event::Create, [](Game& g, Entity&) { ads_remove_banner(g); })
        .with(Event::ScreenStart, show_save_notice)
        .with(Event::Back, exit_question);

    ScreenDef s;
    s.name = "room_00_start";
    s.background = "spr_menu_bg";
    // The credits' round button stands level with the last menu button.
    s.layout = {{"salir", 0, 0},     {"language_setup", 0, 0},   {"title_logo", 240, 130},
                {"start", 240, 300}, {"level_button", 240, 370}, {"options", 240, 440},
                {"stats", 240, 510}, {"more_c", 240, 580},       {"credits_button", 44, 580}};
    r.screens.add(std::move(s));
}

}  // namespace sl
