// Every test here draws and plays without a display or a sound card: SDL's dummy video and audio
// drivers and its software renderer, unless the environment names others.
#include <cstdlib>

namespace {

const bool kDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

// Starting SDL's video opens a D-Bus connection whose library keeps some memory to the end;
// that is not ours to free.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libdbus-1.so\n";
}
