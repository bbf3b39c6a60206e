// The play screen's kinds and screen.
#include "game/game.hpp"
#include "play/play.hpp"

namespace sl {

void add_play_kinds(Registry& r) {
    add_fades(r);
}

}  // namespace sl
