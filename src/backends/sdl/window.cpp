// The game in an SDL2 window (desktop and web). The 480 x 640 screen is drawn scaled into the
// window with bars on the spare sides; a capped accumulator runs the fixed 60 frames a second
// whatever the display's rate; mouse, touch and the back key go to the game, or to the dialog
// while one is open.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/options.hpp"
#include "backends/sdl/audio.hpp"
#include "backends/sdl/device.hpp"
#include "backends/sdl/frame_clock.hpp"
#include "backends/sdl/renderer.hpp"
#include "game/dump.hpp"
#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/ini.hpp"
#include "platform/recording.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sl_web.h>
#endif

namespace sl {
namespace {

constexpr double kStep = FrameClock::kStep;
constexpr size_t kLogKeep = 10000;  // calls kept for the dump before older ones are dropped

HouseAds::Config ads_config(const Content& c, double density) {
    HouseAds::Config cfg = house_ads_config(c.settings);
    cfg.density = density;
    return cfg;
}

// Everything the window mode runs on. The window is open before one is made.
struct App {
    App(const AppOptions& o, Content c, std::filesystem::path save, SDL_Window* w, SDL_Renderer* r)
        : opts(o),
          content(std::move(c)),
          defs(build_defs(content)),
          audio(content.dir / "sounds"),
          store(std::move(save)),
          device(o.lang),
          window(w),
          renderer(r),
          house([] { return static_cast<std::int64_t>(SDL_GetTicks64()); },
                ads_config(content, fit().scale)) {}

    const AppOptions& opts;
    Content content;
    std::unique_ptr<GameDefs> defs;

    CallLog log;
    SdlAudio audio;
    RecordingAudio r_audio{log, &audio};
    FileIniStore store;
    RecordingIni r_ini{log, store};
    SdlLinks links;
    RecordingLinks r_links{log, &links};
    SdlVibration vibration;
    RecordingVibration r_vibration{log, &vibration};
    SdlDevice device;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    HouseAds house;
    RecordingAds r_ads{log, &house};
    SdlPower power;
    RecordingPower r_power{log, &power};
    Services services{r_audio, r_ini, r_links, r_vibration, device, r_ads, r_power};
    std::unique_ptr<Game> game;

    std::unique_ptr<Renderer> draw;

    Uint64 last = 0;
    FrameClock clock;
    std::uint64_t frames = 0;
    bool quit = false;

    // The pointer: which source holds it, and whether the game saw it go down.
    std::optional<SDL_FingerID> finger;
    bool mouse_down = false;
    bool game_down = false;
    int pressed_button = -1;  // index in the dialog's buttons of the one a press began on
    DialogLayout dialog;

    Fit fit() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return fit_screen(w, h);
    }
    // A window point (in window units) in output pixels.
    void to_output(double wx, double wy, double& px, double& py) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        px = wx * ow / std::max(ww, 1);
        py = wy * oh / std::max(wh, 1);
    }

    void pointer(int what, double px, double py);
    void key(SDL_Scancode sc);
    void event(const SDL_Event& e);
    bool tick();
    void write_dump();
};

// what: 0 down, 1 move, 2 up; the point in output pixels.
void App::pointer(int what, double px, double py) {
    const Fit f = fit();
    const double x = f.logical_x(px), y = f.logical_y(py);
    if (house.screen().card) {
        // The interstitial card covers the game: a tap dismisses it.
        if (what == 2) {
            house.close();
            if (game_down) game->input_up();
            game_down = false;
        }
        return;
    }
    if (game->dialog()) {
        const DialogButton* b = dialog.button_at(x, y);
        const int at = b ? static_cast<int>(b - dialog.buttons.data()) : -1;
        if (what == 0) pressed_button = at;
        if (what == 2) {
            const bool answer = at >= 0 && at == pressed_button;
            pressed_button = -1;
            // A press that began before the dialog opened still ends for the game.
            if (game_down) game->input_up();
            game_down = false;
            if (answer) game->answer(dialog.buttons[static_cast<size_t>(at)].yes);
        }
        return;
    }
    // The bars beside the screen are not part of it: a press there is nobody's.
    if (what == 0 && (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH)) return;
    if (what == 0) {
        game->input_down(x, y, px, py);
        game_down = true;
    } else if (what == 1) {
        game->input_move(x, y, px, py);
    } else if (game_down) {
        game->input_move(x, y, px, py);
        game->input_up();
        game_down = false;
    }
}

void App::key(SDL_Scancode sc) {
    const bool back = sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (house.screen().card) {
        if (back || enter) house.close();
        return;
    }
    if (const auto& d = game->dialog()) {
        if (enter) game->answer(true);
        if (back) game->answer(d->type == Dialog::Type::Message);
        return;
    }
    if (back) game->input_back();
}

void App::event(const SDL_Event& e) {
    double px = 0, py = 0;
    int ow = 1, oh = 1;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_LOCALECHANGED:
            device.refresh_language();
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) key(e.key.keysym.scancode);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes up from touches are handled as the touches themselves. SDL
            // detects no double taps of its own: a quick second click (clicks == 2) arrives as an
            // ordinary press, which is what the game wants.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger) break;
            to_output(e.button.x, e.button.y, px, py);
            mouse_down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer(mouse_down ? 0 : 2, px, py);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger) break;
            to_output(e.motion.x, e.motion.y, px, py);
            pointer(1, px, py);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // One finger is the pointer; others are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN && !finger && !mouse_down) finger = e.tfinger.fingerId;
            if (!finger || *finger != e.tfinger.fingerId) break;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            px = static_cast<double>(e.tfinger.x) * ow;
            py = static_cast<double>(e.tfinger.y) * oh;
            pointer(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERUP ? 2 : 1, px, py);
            if (e.type == SDL_FINGERUP) finger.reset();
            break;
        default:
            break;
    }
}

bool App::tick() {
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

    const Fit f = fit();
    device.set_output(f.out_w, f.out_h);
    if (game->dialog()) dialog = draw->dialog_layout(*game);
    draw->draw(*game, f, ad_overlay(&house, 1));  // the display's pixels are the output's
    SDL_RenderPresent(renderer);
#ifdef __EMSCRIPTEN__
    if (frames == 0) sl_web_first_frame();
#endif
    if (log.peek().size() > kLogKeep) log.take();

    ++frames;
    if (opts.quit_after_frames && frames >= opts.quit_after_frames) return false;
#ifndef __EMSCRIPTEN__
    // Without a vertical sync that waits (the software renderer, or a display faster than 60 Hz)
    // the rest of the frame is slept away, so the loop does not spin.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kStep - 0.001) SDL_Delay(static_cast<Uint32>((kStep - spent) * 1000));
#endif
    return true;
}

void App::write_dump() {
    if (opts.dump_on_exit.empty() || !game) return;
    std::ofstream out(opts.dump_on_exit, std::ios::binary);
    out << dump(*game, log).dump() << '\n';
    if (!out) std::cerr << "second-look: cannot write " << opts.dump_on_exit.string() << "\n";
}

// The window's size in window units: N times the screen, or the largest whole multiple that fits
// the desktop (smaller than the screen if even that does not fit).
void window_size(int scale, int& w, int& h) {
    if (scale > 0) {
        scale = std::min(scale, 8);
        w = kScreenW * scale;
        h = kScreenH * scale;
        return;
    }
    SDL_Rect r{0, 0, kScreenW, kScreenH + 100};
    SDL_GetDisplayUsableBounds(0, &r);
    const double room_w = r.w, room_h = r.h * 0.92;  // leave room for the title bar
    const double s = std::min(room_w / kScreenW, room_h / kScreenH);
    const double k = s >= 1 ? std::floor(s) : s;
    w = static_cast<int>(kScreenW * k);
    h = static_cast<int>(kScreenH * k);
}

#ifdef __EMSCRIPTEN__
App* web_app = nullptr;  // for the functions the page calls

void web_tick(void* arg) {
    auto* app = static_cast<App*>(arg);
    if (!app->tick()) {
        app->write_dump();
        emscripten_cancel_main_loop();
        if (app->game->ended()) sl_web_quit();
    }
}
#endif

}  // namespace

int run_window(const AppOptions& opts) {
    std::optional<Content> content;
    try {
        content = Content::load(opts.assets);
    } catch (const std::exception& e) {
        std::cerr << "second-look: " << e.what() << "\n";
        return 2;
    }
    std::filesystem::path save = opts.save_dir.empty() ? default_save_dir() : opts.save_dir;
    std::error_code ec;
    std::filesystem::create_directories(save, ec);
    if (ec)
        std::cerr << "second-look: cannot make the save folder " << save.string() << ": " << ec.message()
                  << "\n";

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
#ifndef __EMSCRIPTEN__
    // On the desktop the software renderer draws this game's few images well inside the frame
    // budget, opens in a few milliseconds and loads no GL driver (which would take a hundred
    // milliseconds and tens of megabytes). The environment can still choose another
    // (SDL_RENDER_DRIVER=opengl).
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "second-look: cannot open a window: " << SDL_GetError() << "\n";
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
        std::cerr << "second-look: cannot open a window: " << SDL_GetError() << "\n";
        status = 2;
    } else {
        // On the heap: in the browser the main loop outlives this function.
        auto owned = std::make_unique<App>(opts, std::move(*content), save, window, renderer);
        App& app = *owned;
        app.draw = std::make_unique<Renderer>(renderer, app.content.dir);
        const std::uint64_t seed =
            opts.seed_given ? opts.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter());
        app.game = std::make_unique<Game>(*app.defs, app.content, app.services, seed);
        app.log.frame = [&app] { return app.game ? app.game->frame() : 0; };
        const Fit f = app.fit();
        app.device.set_output(f.out_w, f.out_h);
        app.game->launch();
        app.last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
        web_app = owned.get();
        emscripten_set_main_loop_arg(web_tick, owned.release(), 0, 1);
#else
        while (app.tick()) {
        }
        app.write_dump();
#endif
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

#ifdef __EMSCRIPTEN__
// The browser's back button: the back key, served in the next frame like the key itself.
extern "C" EMSCRIPTEN_KEEPALIVE void sl_web_back(void) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

// The headless runner's dump, for browser tests and bug reports; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sl_web_dump(void) {
    static std::string out;
    if (!sl::web_app || !sl::web_app->game) return nullptr;
    out = sl::dump(*sl::web_app->game, sl::web_app->log).dump();
    return out.c_str();
}
#endif
