// The menus' kinds and screens.
#include "game/game.hpp"
#include "menus/menus.hpp"
#include "menus/menus2.hpp"

namespace sl {

void add_menu_kinds(Registry& r) {
    add_splash(r);
    add_main_menu(r);
    add_navigation(r);
    add_options(r);
    add_language(r);
    add_stats(r);
    add_credits(r);
}

}  // namespace sl
