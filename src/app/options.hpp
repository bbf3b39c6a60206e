// The command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sl {

class Game;

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    int scale = 0;  // 0: fit the desktop
    std::filesystem::path script, save_dir, assets;
    std::uint64_t seed = 1;
    bool seed_given = false;
    std::string lang;  // empty: the device's
    // For tests of the window (not in the usage text): write a dump when the game ends, and end it
    // after this many drawn frames (0: never).
    std::filesystem::path dump_on_exit;
    std::uint64_t quit_after_frames = 0;
    std::function<void()> on_first_frame;  // for the benchmark: called after the first frame is shown
};

inline constexpr const char* kUsage =
    "usage: second-look [--save-dir DIR] [--seed N] [--lang CODE] [--scale N] [--fullscreen] [--assets DIR]\n"
    "       second-look --headless --script FILE [--save-dir DIR] [--seed N] [--lang CODE] [--assets DIR]\n";

bool parse_options(int argc, char** argv, AppOptions& out, std::string& error);

// The save directory: --save-dir, else $XDG_DATA_HOME/second-look, else ~/.local/share/second-look.
std::filesystem::path default_save_dir();

// Provided by the window backend (or a stand-in when the build has none).
int run_window(const AppOptions& opts);
std::function<bool(Game&, const std::string&, std::string&)> screenshot_function();

}  // namespace sl
