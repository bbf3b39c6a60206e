// The renderer's resources: images, fonts and rendered texts, loaded by logical name when first
// drawn and let go when unused for a while.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iostream>

#include "backends/sdl/renderer.hpp"
#include "game/game.hpp"

namespace sl {
namespace {

constexpr std::uint64_t kImageKeep = 300;  // frames an unused image or font size stays loaded
constexpr std::uint64_t kTextKeep = 120;   // frames an unused text stays rendered

}  // namespace

// True when the surface has no transparent pixel (photos, and backgrounds saved with alpha).
bool all_opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

const Renderer::Image* Renderer::image(Game& g, int sprite, int k) {
    static_assert(kMostDensity < 4);
    const Sprite& s = g.sprites().at(sprite);
    Image& img = images_[sprite * 4 + k];
    img.used = frame_;
    if (img.tex) return &img;
    if (img.failed) return k > 1 ? image(g, sprite, 1) : nullptr;
    const std::filesystem::path file = assets_ / density_file(s.file, k);
    SDL_Surface* surf = s.file.empty() ? nullptr : IMG_Load(file.string().c_str());
    if (surf) {
        // In the renderers' native 32-bit layout, which their fast blitters expect.
        img.opaque = all_opaque(surf);
        if (SDL_Surface* native = SDL_ConvertSurfaceFormat(
                surf, img.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surf);
            surf = native;
        }
        img.tex = SDL_CreateTextureFromSurface(r_, surf);
        img.w = surf->w;
        img.h = surf->h;
        SDL_FreeSurface(surf);
    }
    if (!img.tex) {
        img.failed = true;
        std::cerr << "second-look: cannot load image " << file.string() << " (" << s.name
                  << "): " << SDL_GetError()
                  << (k > 1 ? "; drawing its 1x art\n" : "; drawing a placeholder\n");
        return k > 1 ? image(g, sprite, 1) : nullptr;
    }
    SDL_SetTextureBlendMode(img.tex, SDL_BLENDMODE_BLEND);
    return &img;
}

TTF_Font* Renderer::font(std::string_view, int px) {
    px = std::clamp(px, 4, 400);
    if (auto it = fonts_.find(px); it != fonts_.end()) {
        it->second.used = frame_;
        return it->second.font;
    }
    if (font_failed_) return nullptr;
    const std::filesystem::path file = assets_ / "fonts" / "game.otf";
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
    if (!f) {
        font_failed_ = true;
        std::cerr << "second-look: cannot open the font " << file.string() << ": " << TTF_GetError()
                  << "; texts are not drawn\n";
        return nullptr;
    }
    fonts_[px] = Font{f, frame_};
    return f;
}

namespace {

// The text in white, thickened by `stroke` pixels all round when stroke > 0: the outlined glyphs
// with the plain ones over them, centred (the outline grows the text on every side).
SDL_Surface* render_text(TTF_Font* f, int stroke, const std::string& s, int& pad_x, int& pad_y) {
    const SDL_Color white{255, 255, 255, 255};
    auto render = [&] {
        return s.find('\n') == std::string::npos ? TTF_RenderUTF8_Blended(f, s.c_str(), white)
                                                 : TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, 0);
    };
    SDL_Surface* plain = render();
    if (stroke <= 0 || !plain) return plain;
    TTF_SetFontOutline(f, stroke);
    SDL_Surface* thick = render();
    TTF_SetFontOutline(f, 0);
    if (!thick) return plain;
    pad_x = (thick->w - plain->w) / 2;
    pad_y = (thick->h - plain->h) / 2;
    SDL_Rect at{pad_x, pad_y, plain->w, plain->h};
    SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(plain, nullptr, thick, &at);
    SDL_FreeSurface(plain);
    return thick;
}

}  // namespace

const Renderer::Text* Renderer::text(std::string_view font_name, int px, int stroke, const std::string& s) {
    if (s.empty()) return nullptr;
    std::string key = std::to_string(px);
    key += '/';
    key += std::to_string(stroke);
    key += '\x1f';
    key += s;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(font_name, px);
        if (!f) return nullptr;
        // Rendered white; the colour is applied as a colour mod so one texture serves every colour.
        Text t;
        SDL_Surface* surf = render_text(f, stroke, s, t.pad_x, t.pad_y);
        if (surf) {
            t.tex = SDL_CreateTextureFromSurface(r_, surf);
            t.w = surf->w;
            t.h = surf->h;
            SDL_FreeSurface(surf);
        }
        it = texts_.emplace(std::move(key), t).first;
    }
    it->second.used = frame_;
    return it->second.tex ? &it->second : nullptr;
}

void Renderer::evict() {
    for (auto& [k, i] : images_) {
        if (i.tex && frame_ - i.used > kImageKeep) {
            SDL_DestroyTexture(i.tex);
            i.tex = nullptr;
        }
    }
    // Sizes left behind by a resized window.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.used > kImageKeep) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.used > kTextKeep) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sl
