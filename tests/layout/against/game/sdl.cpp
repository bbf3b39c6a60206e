// Game code sees the platform only through src/platform.
#include <SDL.h>
