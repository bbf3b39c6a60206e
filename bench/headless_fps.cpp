// Headless frames per second on the play screen (a benchmark, not a test).
// Usage: bench_headless_fps [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/headless/session.hpp"
#include "defs/defs.hpp"

// Opens a session on a throwaway save directory, waits and taps its way to the play screen, then
// times bare game steps with nothing drawn. A failed directory or a walk that ends on another
// screen exits with 1, so a figure is only printed for the play screen.
int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600000;
    // mkdtemp writes the new name over the X's, so the template has to be a string it can change.
    std::string dir = (std::filesystem::temp_directory_path() / "sl-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    const sl::Content content = sl::Content::load(SL_SOURCE_ASSETS);
    const auto defs = sl::build_defs(content);
    sl::Session s(content, *defs, dir);
    s.wait(121);
    s.tap(240, 300);
    s.wait(20);
    if (s.game().screen().name != "room_level") return 1;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        s.game().step();
        s.log().take();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("play screen: %d frames in %.3f s = %.0f frames/s\n", frames, secs, frames / secs);
    std::filesystem::remove_all(dir);
    return 0;
}
