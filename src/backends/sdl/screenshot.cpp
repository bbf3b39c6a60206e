#include "backends/sdl/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "backends/sdl/renderer.hpp"
#include "backends/sdl/window.hpp"
#include "game/game.hpp"

namespace sl {
namespace {

// One software target kept for the run, so images and texts are loaded once.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> draw;
    const Content* content = nullptr;
    bool started = false;

    Offscreen() = default;
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    // At exit, so that leak checkers see everything freed.
    ~Offscreen() {
        draw.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (started) {
            TTF_Quit();
            IMG_Quit();
        }
    }
};

Offscreen& offscreen() {
    static Offscreen o;
    return o;
}

}  // namespace

bool init_offscreen(std::string& error) {
    Offscreen& o = offscreen();
    if (o.started) return true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // A software renderer drawing into a surface needs no SDL subsystem, so none is started
    // (starting one also opens a D-Bus connection, for nothing here).
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    o.started = true;
    return true;
}

SDL_Surface* render_offscreen(Game& g, std::string& error) {
    if (!init_offscreen(error)) return nullptr;
    Offscreen& o = offscreen();
    // The shot is 480 pixels wide and has the display's shape where the display is taller than
    // the screen (its room below the game shows the banner as the window does), else 480 x 640.
    // The ads are placed in the device's pixels.
    const int dw = g.pf.device.display_w(), dh = g.pf.device.display_h();
    const double k = dw > 0 ? static_cast<double>(kScreenW) / dw : 1;
    const int shot_h = std::clamp(static_cast<int>(std::lround(dh * k)), kScreenH, 4 * kScreenH);
    if (o.surface && o.surface->h != shot_h) {
        o.draw.reset();
        SDL_DestroyRenderer(o.renderer);
        SDL_FreeSurface(o.surface);
        o.renderer = nullptr;
        o.surface = nullptr;
    }
    if (!o.surface) {
        o.surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, shot_h, 32, SDL_PIXELFORMAT_RGB888);
        if (o.surface) o.renderer = SDL_CreateSoftwareRenderer(o.surface);
        if (!o.renderer) {
            error = std::string("cannot make a software renderer: ") + SDL_GetError();
            return nullptr;
        }
    }
    if (!o.draw || o.content != &g.content) {
        o.draw = std::make_unique<Renderer>(o.renderer, g.content.dir);
        o.content = &g.content;
    }
    const AdOverlay ads = ad_overlay(house_ads_of(g), k);
    // As in the window: the game stands above a banner at the bottom, or over the banner's band.
    const bool bottom = ads.banner && ads.by + ads.bh >= shot_h - 1;
    const int banner_h = bottom ? static_cast<int>(shot_h - ads.by) : kBannerStrip;
    o.draw->draw(g, fit_display(kScreenW, shot_h, banner_h, bottom).fit, ads);
    SDL_RenderPresent(o.renderer);
    SDL_Surface* copy = SDL_DuplicateSurface(o.surface);
    if (!copy) error = std::string("out of memory: ") + SDL_GetError();
    return copy;
}

bool write_screenshot(Game& g, const std::string& file, std::string& error) {
    SDL_Surface* s = render_offscreen(g, error);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

std::function<bool(Game&, const std::string&, std::string&)> screenshot_function() {
    return write_screenshot;
}

}  // namespace sl
