// Stand-in for builds without the window backend: the game runs headless only.
#include <iostream>

#include "backends/sdl/window.hpp"

namespace sl {

int run_window(const WindowOptions&) {
    std::cerr << "second-look: this build has no window; run it with --headless --script FILE\n";
    return 2;
}

std::function<bool(Game&, const std::string&, std::string&)> screenshot_function() {
    return {};
}

}  // namespace sl
