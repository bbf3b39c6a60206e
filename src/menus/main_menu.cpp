// The main menu, the hub of the other screens.
#include <algorithm>

#include "game/game.hpp"
#include "menus/menus.hpp"

namespace sl {

void add_main_menu(Registry& r) {
    // The title fades in over 20 frames and stays.
    r.kind("title_logo", "spr_title")
        .with(Event::Create, [](Game&, Entity& e) { e.alpha = 0; })
        .with(Event::Step, [](Game&, Entity& e) {
            if (e.alpha < 1) e.alpha = std::min(1.0, e.alpha + 0.05);
        });

    ScreenDef s;
    s.name = "room_00_start";
    s.background = "spr_menu_bg";
    s.layout = {{"title_logo", 240, 130}};
    r.screens.add(std::move(s));
}

}  // namespace sl
