// The window backend's entry points: the game in a window, and screenshots for the headless
// runner. Builds without this backend link app/no_window.cpp in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sl {

class Game;

struct WindowOptions {
    bool fullscreen = false;
    int scale = 0;                   // 0: fit the desktop
    std::filesystem::path save_dir;  // empty: default_save_dir()
    std::filesystem::path assets;
    std::uint64_t seed = 1;
    bool seed_given = false;  // otherwise a seed from the clock
    std::string lang;         // empty: the device's
    // For tests of the window: write a dump when the game ends, and end it after this many drawn
    // frames (0: never).
    std::filesystem::path dump_on_exit;
    std::uint64_t quit_after_frames = 0;
    std::function<void()> on_first_frame;  // for the benchmark: called after the first frame is shown
};

int run_window(const WindowOptions& opts);

// $XDG_DATA_HOME/second-look, else ~/.local/share/second-look (xdg_save_dir); empty when neither
// is usable.
std::filesystem::path default_save_dir();

// Writes a PNG of what the game shows; empty in a build without the renderer.
std::function<bool(Game&, const std::string&, std::string&)> screenshot_function();

}  // namespace sl
