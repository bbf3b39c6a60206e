// Runs beside: one screen includes another.
#include "play/play.hpp"
