// The whole game's kinds and screens: every folder's registration table in one GameDefs. The
// backends, the tests and the tools build the game through this.
#pragma once

#include <memory>

#include "game/game.hpp"

namespace sl {

std::unique_ptr<GameDefs> build_defs(const Content& content);

}  // namespace sl
