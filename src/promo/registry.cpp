// Stand-in until this screen is built: an empty screen.
#include "game/game.hpp"

namespace sl {

void add_promo_kinds(Registry& r) {
    ScreenDef s;
    s.name = "room_pub";
    s.background = "spr_pub_bg";
    r.screens.add(std::move(s));
}

}  // namespace sl
