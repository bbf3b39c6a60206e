#include "game/game.hpp"

namespace sl {

void add_levelselect_kinds(Registry&) {}

}  // namespace sl
