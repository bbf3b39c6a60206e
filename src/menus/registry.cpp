// The menus' kinds and screens.
#include "game/game.hpp"
#include "menus/menus.hpp"

namespace sl {

void add_menu_kinds(Registry& r) {
    add_splash(r);
    add_main_menu(r);
    add_navigation(r);
}

}  // namespace sl
