// The whole game's kinds and screens: every folder's registration table in one GameDefs. The
// backends, the tests and the tools build the game through this.
#pragma once

#include <filesystem>
#include <memory>

#include "game/game.hpp"

namespace sl {

std::unique_ptr<GameDefs> build_defs(const Content& content);

// Reads the content and checks every table the game uses (the build settings too), the same in
// every program, so that a fault stops the start with an error naming the file, never later.
// Throws std::runtime_error.
Content load_content(const std::filesystem::path& dir,
                     Content::ImageCheck images = Content::ImageCheck::Present);

}  // namespace sl
