#include "game/game.hpp"

namespace sl {

void add_play_kinds(Registry&) {}

}  // namespace sl
