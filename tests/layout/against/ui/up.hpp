// Runs up: ui is below the screens.
#include "play/play.hpp"
