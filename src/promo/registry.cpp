#include "game/game.hpp"

namespace sl {

void add_promo_kinds(Registry&) {}

}  // namespace sl
