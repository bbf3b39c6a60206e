// second-look-bench: the SDL renderer on the software path (no window needed).
//   start-up   content loaded, game launched, first frame drawn (SDL video start included)
//   frame      step + render of the play screen (a difference found, a miss shown), median and p99,
//              then the same with the magnifier on
//   memory     peak resident set size of the whole run
//   window     with --window (a display needed): the window mode from main() to its first frame
//              presented, and to the window closed again, and its peak memory
// Usage: second-look-bench [--frames N] [--assets DIR] [--window]
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/session.hpp"
#include "backends/sdl/renderer.hpp"
#include "backends/sdl/screenshot.hpp"
#include "backends/sdl/window.hpp"
#include "defs/defs.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Stats {
    double median, p99;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = Clock::now();
    int frames = 3000;
    std::filesystem::path assets = SL_SOURCE_ASSETS;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--window") window = true;
        if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        if (a == "--assets" && i + 1 < argc) assets = argv[++i];
    }
    const std::filesystem::path save = std::filesystem::temp_directory_path() / "second-look-bench";
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    if (window) {
        sl::WindowOptions o;
        o.assets = assets;
        o.save_dir = save;
        o.scale = 1;
        o.quit_after_frames = 1;
        double first = -1;
        o.on_first_frame = [&] { first = ms_since(t0); };
        const int status = sl::run_window(o);
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("window: launch to first frame shown %.1f ms (status %d)\n", first, status);
        std::printf("window: launch to closed again      %.1f ms\n", ms_since(t0));
        std::printf("window: peak memory                 %.1f MB\n",
                    static_cast<double>(ru.ru_maxrss) / 1024.0);
        std::filesystem::remove_all(save);
        return status;
    }
    std::string error;
    if (!sl::init_offscreen(error)) {
        std::fprintf(stderr, "second-look-bench: %s\n", error.c_str());
        return 2;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, sl::kScreenW, sl::kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "second-look-bench: %s\n", SDL_GetError());
        return 2;
    }
    const sl::Content content = sl::Content::load(assets);
    const auto defs = sl::build_defs(content);
    sl::Session s(content, *defs, save);
    sl::Renderer draw(renderer, content.dir);
    const sl::Fit fit = sl::fit_screen(sl::kScreenW, sl::kScreenH);
    draw.draw(s.game(), fit);
    SDL_RenderPresent(renderer);
    const double startup = ms_since(t0);

    // The play screen of level 1 with one difference found and one miss.
    s.wait(121);
    s.game().s.level = 1;
    s.game().go_to("room_level");
    s.wait(1);
    const auto spot = content.level(1)->spots[0];
    s.tap(spot[0], spot[1]);
    s.tap(20, 460);
    s.wait(30);

    auto measure = [&](int n) {
        std::vector<double> t;
        t.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto a = Clock::now();
            s.game().step();
            draw.draw(s.game(), fit);
            SDL_RenderPresent(renderer);
            t.push_back(ms_since(a));
        }
        return stats(std::move(t));
    };
    const Stats play = measure(frames);
    s.tap(360, 580);  // the magnifier button
    s.wait(5);
    const Stats zoom = measure(frames);

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("screen          %s (%s)\n", s.game().screen().name.c_str(),
                s.game().views.enabled ? "magnifier on" : "magnifier off");
    std::printf("start-up to first drawn frame  %.1f ms\n", startup);
    std::printf("play screen step+render        median %.3f ms  p99 %.3f ms  (%d frames)\n", play.median,
                play.p99, frames);
    std::printf("magnifier on step+render       median %.3f ms  p99 %.3f ms  (%d frames)\n", zoom.median,
                zoom.p99, frames);
    std::printf("peak memory                    %.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    std::printf("images decoded now             %d\n", draw.images_loaded());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(save);
    return 0;
}
