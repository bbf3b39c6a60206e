// Stand-in until this screen is built: an empty screen.
#include "game/game.hpp"

namespace sl {

void add_levelselect_kinds(Registry& r) {
    ScreenDef s;
    s.name = "room_01_level";
    s.background = "spr_ls_cartel";
    r.screens.add(std::move(s));
}

}  // namespace sl
