// The play screen's back key and the panels' buttons.
#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

void add_panel_buttons(Registry& r) {
    // Served before the magnifier's handler, so one back press either closes the magnifier
    // (which has set `back`) or leaves the play screen, never both.
    r.kind("backmenu").with(Event::Back, [](Game& g, Entity&) {
        button_sound(g);
        if (g.s.back == 0) {
            keep_lesson(g);
            g.pf.audio.stop("sound_background");
            g.go_to("room_00_start");
        }
    });
    menu_button(r, "menu", "spr_menu_en", [](Game& g, Entity&) { g.go_to("room_00_start"); }).layer = -30;
    menu_button(r, "retry", "spr_retry_en", [](Game& g, Entity&) { g.restart_screen(); }).layer = -30;
    // The win panel shows `next` once `level` holds the next level: restarting the play screen
    // plays it (51 after the last level opens the promotion screen).
    menu_button(r, "next", "spr_next_en", [](Game& g, Entity&) { g.restart_screen(); }).layer = -30;
    // Bears the level-select button's art, and leads there.
    menu_button(r, "level_button2", "spr_level_en", [](Game& g, Entity&) {
        g.go_to("room_01_level");
    }).layer = -30;
}

}  // namespace sl
