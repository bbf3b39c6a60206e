// The web backend's entry point: the game in the page's canvas (web/shell.js calls main()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sl {

class Game;

struct WebOptions {
    std::filesystem::path save_dir;  // the page mounts its lasting storage here
    std::filesystem::path assets;    // the preloaded tables
    std::uint64_t seed = 1;
    bool seed_given = false;  // otherwise a seed from the clock
    std::string lang;         // empty: the browser's
};

// Starts the frame loop and returns; the loop runs as long as the page.
int run_web(const WebOptions& opts);

}  // namespace sl
