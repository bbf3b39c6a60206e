// The play screen's kinds and screen.
#include "game/game.hpp"
#include "play/play.hpp"
#include "play/play2.hpp"

namespace sl {

void add_play_kinds(Registry& r) {
    add_fades(r);
    add_hints(r);
    add_magnifier(r);
}

}  // namespace sl
