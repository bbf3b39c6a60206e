// The command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sl {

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
};

inline constexpr const char* kUsage =
    "usage: second-look [--save-dir DIR] [--seed N] [--lang CODE] [--scale N] [--fullscreen] [--assets DIR]\n"
    "       second-look --headless --script FILE [--save-dir DIR] [--seed N] [--lang CODE] [--assets DIR]\n";

bool parse_options(int argc, char** argv, AppOptions& out, std::string& error);

}  // namespace sl
