// Fine: its own folder, a folder below, a standard header.
#include <vector>

#include "game/game.hpp"
#include "play/play.hpp"
#include "ui/ui.hpp"
