// The window mode's state: the game, its services and the window (internal to this backend).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "backends/sdl/audio.hpp"
#include "backends/sdl/device.hpp"
#include "backends/sdl/renderer.hpp"
#include "backends/sdl/window.hpp"
#include "defs/defs.hpp"
#include "engine/frame_clock.hpp"
#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/ini.hpp"
#include "platform/recording.hpp"
#include "ui/pointer_router.hpp"

namespace sl {

inline HouseAds::Config ads_config(const Content& c, double density) {
    HouseAds::Config cfg = house_ads_config(c.settings);
    cfg.density = density;
    return cfg;
}

// Everything the window mode runs on. The window is open before one is made.
struct WindowApp {
    WindowApp(const WindowOptions& o, Content c, std::filesystem::path save, SDL_Window* w, SDL_Renderer* r)
        : opts(o),
          content(std::move(c)),
          defs(build_defs(content)),
          audio(content.dir / "sounds"),
          store(std::move(save), FileIniStore::Mode::Background),
          device(o.lang),
          window(w),
          renderer(r),
          house([] { return static_cast<std::int64_t>(SDL_GetTicks64()); },
                ads_config(content, fit_whole().scale)) {}

    const WindowOptions& opts;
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

    int out_w = 0, out_h = 0;  // the output's size at the last frame
    Uint64 last = 0;
    FrameClock clock;
    std::uint64_t frames = 0;
    bool quit = false;

    // The pointer: which source holds it, and whether the game saw it go down.
    std::optional<SDL_FingerID> finger;
    bool mouse_down = false;
    PointerRouter router;
    DialogLayout dialog;

    // The screen fitted into the whole output.
    Fit fit_whole() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return fit_screen(w, h);
    }
    DisplayLayout layout() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // The game stands above the banner: in spare height below it, or shrunk while it shows.
        const HouseAds::Screen ads = house.screen();
        const bool bottom = ads.banner && ads.banner_y + ads.banner_h >= h - 1;
        return fit_display(w, h, bottom ? h - ads.banner_y : house.strip_h(), bottom,
                           ads.banner ? ads.banner_w : house.strip_w());
    }
    Fit fit() const { return layout().fit; }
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

}  // namespace sl
