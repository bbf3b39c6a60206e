#include "backends/sdl/renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/draw_util.hpp"
#include "game/game.hpp"

namespace sl {

using draw::channel;
using draw::kPlaceholder;
using draw::modulate;
using draw::to_byte;

Renderer::Renderer(SDL_Renderer* r, std::filesystem::path assets) : r_(r), assets_(std::move(assets)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [k, i] : images_) {
        if (i.tex) SDL_DestroyTexture(i.tex);
    }
    for (auto& [k, t] : texts_) {
        if (t.tex) SDL_DestroyTexture(t.tex);
    }
    for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
}

int Renderer::images_loaded() const {
    int n = 0;
    for (const auto& [k, i] : images_) n += i.tex != nullptr;
    return n;
}

void Renderer::set_colour(Colour c, std::uint8_t alpha) {
    // Opaque fills skip blending, which costs the software renderer a lot.
    SDL_SetRenderDrawBlendMode(r_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, channel(c, 16), channel(c, 8), channel(c, 0), alpha);
}

void Renderer::clip(double x, double y, double w, double h) {
    const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    const SDL_Rect c{x0, y0, static_cast<int>(std::lround(x + w)) - x0,
                     static_cast<int>(std::lround(y + h)) - y0};
    SDL_RenderSetClipRect(r_, &c);
    clip_x0_ = c.x;
    clip_y0_ = c.y;
    clip_x1_ = c.x + c.w;
    clip_y1_ = c.y + c.h;
}

void Renderer::draw(Game& g, const Fit& fit, const AdOverlay& ads) {
    ++frame_;
    clip(0, 0, fit.out_w, fit.out_h);
    set_colour(0x000000, 255);
    SDL_RenderClear(r_);
    // Beyond the screen, where the output has room, its surround art goes on.
    const bool surround = fit.ox >= 1 || fit.oy >= 1 || fit.ox + kScreenW * fit.scale < fit.out_w - 1 ||
                          fit.oy + kScreenH * fit.scale < fit.out_h - 1;
    if (surround) draw_backdrop(g, fit);
    const Colour bg = g.screen().clear;
    set_colour(bg, 255);
    // The screen's own ground. With the surround around it, its outermost whole pixels are left
    // to the surround's copies, which reach a pixel into the screen: where the screen's edge
    // falls inside a pixel, its art (placed in whole pixels) can stop a pixel short of the edge,
    // and the art beside it shows there in place of a dark line.
    const double in = surround ? 1 : 0;
    const double sx0 = std::ceil(fit.ox) + in, sy0 = std::ceil(fit.oy) + in;
    const double sx1 = std::floor(fit.ox + kScreenW * fit.scale) - in,
                 sy1 = std::floor(fit.oy + kScreenH * fit.scale) - in;
    const SDL_FRect screen{static_cast<float>(sx0), static_cast<float>(sy0), static_cast<float>(sx1 - sx0),
                           static_cast<float>(sy1 - sy0)};
    SDL_RenderFillRectF(r_, &screen);

    const DrawList& list = g.render();
    auto through = [&](const View& v) {
        if (v.region.w <= 0 || v.region.h <= 0 || v.port.w <= 0 || v.port.h <= 0) return;
        Xform t;
        const double sx = v.port.w / v.region.w, sy = v.port.h / v.region.h;
        t.kx = sx * fit.scale;
        t.ky = sy * fit.scale;
        t.ax = fit.ox + (v.port.x - v.region.x * sx) * fit.scale;
        t.ay = fit.oy + (v.port.y - v.region.y * sy) * fit.scale;
        t.density = fit.scale;
        clip(fit.out_x(v.port.x), fit.out_y(v.port.y), v.port.w * fit.scale, v.port.h * fit.scale);
        draw_cmds(g, list.world, t);
    };
    through(g.views.main());
    if (g.views.enabled) {
        for (size_t i = 1; i < g.views.v.size(); ++i) {
            if (g.views.v[i].visible) through(g.views.v[i]);
        }
    }
    clip(fit.ox, fit.oy, kScreenW * fit.scale, kScreenH * fit.scale);
    draw_cmds(g, list.gui, Xform{fit.ox, fit.oy, fit.scale, fit.scale, fit.scale});
    if (g.dialog()) draw_dialog(g, fit);
    clip(0, 0, fit.out_w, fit.out_h);
    draw_ads(g, fit, ads);
    evict();
}

void Renderer::draw_backdrop(Game& g, const Fit& fit) {
    const std::string& name = g.screen().surround();
    const SpriteId id = name.empty() ? kNoSprite : g.sprites().find(name);
    if (id == kNoSprite) return;
    const Image* img = image(g, id, pick_density(fit.scale, g.content.densities_of(g.sprites().at(id).file)));
    if (!img) return;
    SDL_SetTextureColorMod(img->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(img->tex, 255);
    SDL_SetTextureBlendMode(img->tex, img->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const SurroundTile& t : surround_tiles(fit)) {
        // Only the part that shows, widened to whole pixels of the art.
        const int sx0 = static_cast<int>(std::floor(t.u0 * img->w)),
                  sx1 = static_cast<int>(std::ceil(t.u1 * img->w));
        const int sy0 = static_cast<int>(std::floor(t.v0 * img->h)),
                  sy1 = static_cast<int>(std::ceil(t.v1 * img->h));
        if (sx0 >= sx1 || sy0 >= sy1) continue;
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        const double kx = t.w / ((t.u1 - t.u0) * img->w), ky = t.h / ((t.v1 - t.v0) * img->h);
        // The widening, on the side it lies on in the output (the other side when flipped).
        const double grow_l = (t.flip_x ? sx1 - t.u1 * img->w : t.u0 * img->w - sx0) * kx;
        const double grow_t = (t.flip_y ? sy1 - t.v1 * img->h : t.v0 * img->h - sy0) * ky;
        // Out to whole output pixels and one more each way, under the screen's edge pixels (the
        // screen is drawn over them after).
        const double x0 = std::floor(t.x - grow_l) - 1, y0 = std::floor(t.y - grow_t) - 1;
        const double x1 = std::ceil(t.x - grow_l + src.w * kx) + 1,
                     y1 = std::ceil(t.y - grow_t + src.h * ky) + 1;
        const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                            static_cast<float>(y1 - y0)};
        const int flip = (t.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (t.flip_y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(r_, img->tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void Renderer::draw_cmds(Game& g, const std::vector<DrawCmd>& cmds, const Xform& t) {
    for (const DrawCmd& c : cmds) {
        switch (c.type) {
            case DrawCmd::Type::Image:
                draw_image(g, c, t);
                break;
            case DrawCmd::Type::Rect:
                draw_rect(c, t);
                break;
            case DrawCmd::Type::Text:
                draw_text(c, t);
                break;
        }
    }
}

void Renderer::draw_image(Game& g, const DrawCmd& c, const Xform& t) {
    if (c.sprite < 0 || static_cast<size_t>(c.sprite) >= g.sprites().size() || c.alpha <= 0) return;
    const Sprite& s = g.sprites().at(c.sprite);
    const SDL_FRect dst{static_cast<float>(t.x(c.x - s.ox * c.scale)),
                        static_cast<float>(t.y(c.y - s.oy * c.scale)),
                        static_cast<float>(s.w * c.scale * t.kx), static_cast<float>(s.h * c.scale * t.ky)};
    // Nothing to draw outside the clip; an image partly outside it is copied only in part, so a
    // magnified view does not scale the whole of a full-screen picture.
    const double x0 = std::max<double>(dst.x, clip_x0_), x1 = std::min<double>(dst.x + dst.w, clip_x1_);
    const double y0 = std::max<double>(dst.y, clip_y0_), y1 = std::min<double>(dst.y + dst.h, clip_y1_);
    if (x0 >= x1 || y0 >= y1) return;
    // Art of the density the output needs; a sprite drawn enlarged (the house card's icon) asks more.
    const Image* img =
        image(g, c.sprite, pick_density(t.density * std::max(1.0, c.scale), g.content.densities_of(s.file)));
    if (!img) {
        const Colour p = modulate(kPlaceholder, c.tint);
        set_colour(p, to_byte(c.alpha));
        SDL_RenderFillRectF(r_, &dst);
        return;
    }
    const Uint8 alpha = to_byte(c.alpha);
    SDL_SetTextureColorMod(img->tex, channel(c.tint, 16), channel(c.tint, 8), channel(c.tint, 0));
    SDL_SetTextureAlphaMod(img->tex, alpha);
    SDL_SetTextureBlendMode(img->tex, img->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (x0 > dst.x || y0 > dst.y || x1 < dst.x + dst.w || y1 < dst.y + dst.h) {
        // The source pixels that cover the visible part, widened to whole pixels.
        const double kx = img->w / static_cast<double>(dst.w), ky = img->h / static_cast<double>(dst.h);
        const int sx0 = std::max(0, static_cast<int>(std::floor((x0 - dst.x) * kx)));
        const int sy0 = std::max(0, static_cast<int>(std::floor((y0 - dst.y) * ky)));
        const int sx1 = std::min(img->w, static_cast<int>(std::ceil((x1 - dst.x) * kx)));
        const int sy1 = std::min(img->h, static_cast<int>(std::ceil((y1 - dst.y) * ky)));
        if (sx0 >= sx1 || sy0 >= sy1) return;
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        const SDL_FRect part{static_cast<float>(dst.x + sx0 / kx), static_cast<float>(dst.y + sy0 / ky),
                             static_cast<float>(src.w / kx), static_cast<float>(src.h / ky)};
        SDL_RenderCopyF(r_, img->tex, &src, &part);
        return;
    }
    SDL_RenderCopyF(r_, img->tex, nullptr, &dst);
}

void Renderer::draw_rect(const DrawCmd& c, const Xform& t) {
    const SDL_FRect dst{static_cast<float>(t.x(c.x)), static_cast<float>(t.y(c.y)),
                        static_cast<float>(c.w * t.kx), static_cast<float>(c.h * t.ky)};
    set_colour(c.tint, to_byte(c.alpha));
    SDL_RenderFillRectF(r_, &dst);
}

void Renderer::draw_text(const DrawCmd& c, const Xform& t) {
    const int px = static_cast<int>(std::lround(font_size(c.font) * c.scale * t.ky));
    // A stroke of any width shows as at least one pixel.
    const int stroke =
        c.stroke > 0 ? std::max(1, static_cast<int>(std::lround(c.stroke * c.scale * t.ky))) : 0;
    const Text* tx = text(c.font, px, stroke, c.text);
    if (!tx) return;
    const int w = tx->w - 2 * tx->pad_x;
    double x = t.x(c.x) - tx->pad_x;
    if (c.align == Align::Center) x -= w / 2.0;
    if (c.align == Align::Right) x -= w;
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(t.y(c.y) - tx->pad_y)),
                       tx->w, tx->h};
    SDL_SetTextureColorMod(tx->tex, channel(c.tint, 16), channel(c.tint, 8), channel(c.tint, 0));
    SDL_SetTextureAlphaMod(tx->tex, to_byte(c.alpha));
    SDL_RenderCopy(r_, tx->tex, nullptr, &dst);
}

}  // namespace sl
