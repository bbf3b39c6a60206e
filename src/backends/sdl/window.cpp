// The game in an SDL2 window on the desktop. The 480 x 640 screen is drawn scaled into the
// window, placed by the shared display layout (its art beyond it, the banner's band below); a
// capped accumulator runs the fixed 60 frames a second whatever the display's rate; mouse, touch and
// the back key go to the game, or to the dialog while one is open.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "backends/sdl/window.hpp"
#include "backends/sdl/window_app.hpp"
#include "defs/defs.hpp"
#include "game/dump.hpp"
#include "ui/texts.hpp"

namespace sl {
namespace {

// The menu entry's name (packaging/org.secondlook.game.desktop, without ".desktop").
constexpr const char* kDesktopAppId = "org.secondlook.game";

constexpr size_t kLogKeep = 10000;  // calls kept for the dump before older ones are dropped

}  // namespace

bool WindowApp::tick() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) event(e);
    if (quit || game->ended()) return false;

    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    const int due = clock.advance(dt);
    for (int n = 0; n < due; ++n) {
        // While a dialog or the interstitial card is open the game's frames are held.
        if (game->dialog() || game->ended() || house.screen().card) break;
        game->step();
    }
    if (game->dialog() || house.screen().card) clock.drop();
    if (game->ended()) return false;

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w != out_w || h != out_h) {
        // A new size: the banner goes back to the bottom edge, and the game learns the size.
        out_w = w;
        out_h = h;
        house.anchor_banner(w, h);
    }
    const DisplayLayout l = layout();
    const Fit& f = l.fit;
    device.set_output(f.out_w, f.out_h);
    if (game->dialog()) dialog = draw->dialog_layout(*game);
    AdOverlay ads = ad_overlay(&house, 1);  // the display's pixels are the output's
    place_banner(l, ads.bx, ads.by, ads.bh);
    draw->draw(*game, f, ads);
    if (l.hint) draw->draw_hint(l, text(Text::TurnUpright, game->s.idioma));
    SDL_RenderPresent(renderer);
    if (frames == 0 && opts.on_first_frame) opts.on_first_frame();
    if (log.peek().size() > kLogKeep) log.take();

    ++frames;
    if (opts.quit_after_frames && frames >= opts.quit_after_frames) return false;
    // Without a vertical sync that waits (the software renderer, or a display faster than 60 Hz)
    // the rest of the frame is slept away, so the loop does not spin.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < FrameClock::kStep - 0.001) SDL_Delay(static_cast<Uint32>((FrameClock::kStep - spent) * 1000));
    return true;
}

void WindowApp::write_dump() {
    if (opts.dump_on_exit.empty() || !game) return;
    std::ofstream out(opts.dump_on_exit, std::ios::binary);
    out << dump(*game, log).dump() << '\n';
    if (!out) std::cerr << "second-look: cannot write " << opts.dump_on_exit.string() << "\n";
}

namespace {

// The window's size in window units: the screen with the banner's strip below it, N times, or
// the largest whole multiple that fits the desktop. Either way it is clamped to the display's
// usable area (smaller than the screen if even that does not fit).
void window_size(int scale, int& w, int& h) {
    SDL_Rect r{0, 0, kScreenW, kScreenH + 100};
    SDL_GetDisplayUsableBounds(0, &r);
    const WindowSize s = window_size_for(scale, r.w, r.h);
    w = s.w;
    h = s.h;
}

}  // namespace

std::filesystem::path default_save_dir() {
    return xdg_save_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

int run_window(const WindowOptions& opts) {
    std::optional<Content> content;
    try {
        content = load_content(opts.assets);
    } catch (const std::exception& e) {
        std::cerr << "second-look: " << e.what() << "\n";
        return 2;
    }
    std::filesystem::path save = opts.save_dir.empty() ? default_save_dir() : opts.save_dir;
    // With no usable folder the game plays from memory, and the save loader says so.
    std::error_code ec;
    if (!save.empty()) std::filesystem::create_directories(save, ec);
    if (ec)
        std::cerr << "second-look: cannot make the save folder " << save.string() << ": " << ec.message()
                  << "\n";

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // On the desktop the software renderer draws this game's few images well inside the frame
    // budget, opens in a few milliseconds and loads no GL driver (which would take a hundred
    // milliseconds and tens of megabytes). The environment can still choose another
    // (SDL_RENDER_DRIVER=opengl).
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#ifndef __EMSCRIPTEN__
    // The window's class (X11) and app id (Wayland) name the menu entry, so the desktop shows
    // the window with its icon and name; the environment may still set another.
    setenv("SDL_VIDEO_X11_WMCLASS", kDesktopAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopAppId, 0);
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "second-look: cannot open a window: " << SDL_GetError()
                  << "\n(without a display, run it with --headless --script FILE)\n";
        return 2;
    }
    // Without a display SDL falls back to drivers that show nothing: a window nobody can see
    // would run until killed. They stay available when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        std::cerr << "second-look: no display to open a window on"
                  << "\n(without a display, run it with --headless --script FILE)\n";
        SDL_Quit();
        return 2;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) std::cerr << "second-look: no text (" << TTF_GetError() << ")\n";

    int status = 0;
    int w = 0, h = 0;
    window_size(opts.scale, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Second Look", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    SDL_Renderer* renderer = nullptr;
    if (window) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
        std::cerr << "second-look: cannot open a window: " << SDL_GetError()
                  << "\n(without a display, run it with --headless --script FILE)\n";
        status = 2;
    } else {
        // On the heap: in the browser the main loop outlives this function.
        auto owned = std::make_unique<WindowApp>(opts, std::move(*content), save, window, renderer);
        WindowApp& app = *owned;
        app.draw = std::make_unique<Renderer>(renderer, app.content.dir);
        const std::uint64_t seed =
            opts.seed_given ? opts.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter());
        app.game = std::make_unique<Game>(*app.defs, app.content, app.services, seed);
        app.log.frame = [&app] { return app.game ? app.game->frame() : 0; };
        const Fit f = app.fit();
        app.device.set_output(f.out_w, f.out_h);
        app.game->launch();
        app.last = SDL_GetPerformanceCounter();
        while (app.tick()) {
        }
        // The save is already handed to its writer: the window goes at once and falls silent,
        // while the writer, the audio device and the textures are closed behind it.
        SDL_HideWindow(window);
        app.audio.volume(0);
        app.write_dump();
        app.draw.reset();
        owned.reset();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}

}  // namespace sl
