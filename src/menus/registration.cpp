// The menus' registration table.
#include "menus/menus.hpp"

namespace sl {

void add_menu_kinds(Registry& r) {
    add_splash(r);
    add_main_menu(r);
    add_options(r);
    add_stats(r);
    add_credits(r);
}

}  // namespace sl
