#include "backends/sdl/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/recording.hpp"

#ifdef __EMSCRIPTEN__
#include <sl_web.h>
#endif

namespace sl {
namespace {

constexpr std::uint64_t kImageKeep = 300;  // frames an unused image stays decoded
constexpr std::uint64_t kTextKeep = 120;   // frames an unused text stays rendered
constexpr Colour kPlaceholder = 0x9A9A9A;
constexpr Colour kDialogPanel = 0xF6F3EC, kDialogText = 0x2B2B2B, kDialogButton = 0x2F7D5B;

Uint8 channel(Colour c, int shift) {
    return static_cast<Uint8>((c >> shift) & 0xFF);
}

Uint8 to_byte(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

Colour modulate(Colour a, Colour b) {
    Colour out = 0;
    for (int s : {0, 8, 16}) out |= static_cast<Colour>(channel(a, s) * channel(b, s) / 255) << s;
    return out;
}

}  // namespace

int font_size(std::string_view name) {
    struct Entry {
        std::string_view name;
        int size;
    };
    static constexpr Entry kSizes[] = {{"fnt_hud", 22},   {"fnt_score", 26}, {"fnt_level", 26},
                                       {"fnt_label", 16}, {"fnt_stats", 28}, {"fnt_dialog", 20},
                                       {"fnt_small", 14}};
    for (const Entry& e : kSizes) {
        if (e.name == name) return e.size;
    }
    return 22;
}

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

// ------------------------------------------------------------------ resources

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

const Renderer::Image* Renderer::image(Game& g, int sprite) {
    const Sprite& s = g.sprites().at(sprite);
    Image& img = images_[sprite];
    img.used = frame_;
    if (img.tex) return &img;
    if (img.failed) return nullptr;
    const std::filesystem::path file = assets_ / s.file;
#ifdef __EMSCRIPTEN__
    // The page fetches the photos when first asked; the placeholder stands in until they land.
    if (!s.file.empty()) {
        const int state = sl_web_asset_state(file.string().c_str());
        if (state != SL_WEB_ASSET_READY) {
            if (state != SL_WEB_ASSET_LOADING) sl_web_fetch_asset(file.string().c_str());
            return nullptr;
        }
    }
#endif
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
                  << "): " << SDL_GetError() << "; drawing a placeholder\n";
        return nullptr;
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

const Renderer::Text* Renderer::text(std::string_view font_name, int px, const std::string& s) {
    if (s.empty()) return nullptr;
    std::string key = std::to_string(px);
    key += '\x1f';
    key += s;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(font_name, px);
        if (!f) return nullptr;
        // Rendered white; the colour is applied as a colour mod so one texture serves every colour.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surf = s.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(f, s.c_str(), white)
                                : TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, 0);
        Text t;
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

// ------------------------------------------------------------------ drawing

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
    const Colour bg = g.screen().clear;
    set_colour(bg, 255);
    const SDL_FRect screen{static_cast<float>(fit.ox), static_cast<float>(fit.oy),
                           static_cast<float>(kScreenW * fit.scale),
                           static_cast<float>(kScreenH * fit.scale)};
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
    draw_cmds(g, list.gui, Xform{fit.ox, fit.oy, fit.scale, fit.scale});
    if (g.dialog()) draw_dialog(g, fit);
    clip(0, 0, fit.out_w, fit.out_h);
    draw_ads(g, fit, ads);
    evict();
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
    const Image* img = image(g, c.sprite);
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
    const int px = static_cast<int>(std::lround(font_size(c.font) * t.ky));
    const Text* tx = text(c.font, px, c.text);
    if (!tx) return;
    double x = t.x(c.x);
    if (c.align == Align::Center) x -= tx->w / 2.0;
    if (c.align == Align::Right) x -= tx->w;
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(t.y(c.y))), tx->w,
                       tx->h};
    SDL_SetTextureColorMod(tx->tex, channel(c.tint, 16), channel(c.tint, 8), channel(c.tint, 0));
    SDL_SetTextureAlphaMod(tx->tex, to_byte(c.alpha));
    SDL_RenderCopy(r_, tx->tex, nullptr, &dst);
}

// ------------------------------------------------------------------ dialogs

DialogLayout Renderer::dialog_layout(Game& g) {
    const int px = font_size(kDialogFont);
    TTF_Font* f = font(kDialogFont, px);
    const double line_h = f ? TTF_FontLineSkip(f) : px * 1.4;
    auto width = [&](std::string_view s) -> double {
        int w = 0, h = 0;
        if (!f || TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0)
            return static_cast<double>(s.size()) * px * 0.5;
        return w;
    };
    return layout_dialog(g.dialog() ? *g.dialog() : Dialog{}, g.s.idioma, width, line_h);
}

void Renderer::fill_rounded(double x, double y, double w, double h, double r, Colour c, double alpha) {
    set_colour(c, to_byte(alpha));
    r = std::min({r, w / 2, h / 2});
    const int rows = static_cast<int>(std::lround(h));
    for (int i = 0; i < rows; ++i) {
        const double dy = std::min(i + 0.5, h - i - 0.5);  // distance from the nearer edge
        double inset = 0;
        if (dy < r) inset = r - std::sqrt(std::max(0.0, r * r - (r - dy) * (r - dy)));
        const SDL_FRect row{static_cast<float>(x + inset), static_cast<float>(y + i),
                            static_cast<float>(w - 2 * inset), 1.0f};
        SDL_RenderFillRectF(r_, &row);
    }
}

void Renderer::draw_dialog(Game& g, const Fit& fit) {
    const DialogLayout l = dialog_layout(g);
    const double k = fit.scale;
    set_colour(0x000000, 140);
    const SDL_FRect dim{static_cast<float>(fit.ox), static_cast<float>(fit.oy),
                        static_cast<float>(kScreenW * k), static_cast<float>(kScreenH * k)};
    SDL_RenderFillRectF(r_, &dim);
    const Rect& p = l.panel;
    fill_rounded(fit.out_x(p.x) + 3 * k, fit.out_y(p.y) + 4 * k, p.w * k, p.h * k, l.radius * k, 0x000000,
                 0.35);
    fill_rounded(fit.out_x(p.x), fit.out_y(p.y), p.w * k, p.h * k, l.radius * k, kDialogPanel, 1);
    const Xform t{fit.ox, fit.oy, k, k};
    DrawCmd c;
    c.type = DrawCmd::Type::Text;
    c.font = kDialogFont;
    c.align = Align::Center;
    for (const DialogLine& line : l.lines) {
        c.x = p.x + p.w / 2;
        c.y = line.y;
        c.text = line.text;
        c.tint = kDialogText;
        draw_text(c, t);
    }
    const int px = font_size(kDialogFont);
    TTF_Font* f = font(kDialogFont, px);
    const double line_h = f ? TTF_FontLineSkip(f) : px * 1.4;
    for (const DialogButton& b : l.buttons) {
        fill_rounded(fit.out_x(b.box.x), fit.out_y(b.box.y), b.box.w * k, b.box.h * k, 12 * k,
                     b.yes ? kDialogButton : 0x6B6B6B, 1);
        c.x = b.box.x + b.box.w / 2;
        c.y = b.box.y + (b.box.h - line_h) / 2;
        c.text = b.label;
        c.tint = kWhite;
        draw_text(c, t);
    }
}

// ------------------------------------------------------------------ advertising

HouseAds* house_ads_of(Game& g) {
    Ads* a = &g.pf.ads;
    if (auto* rec = dynamic_cast<RecordingAds*>(a)) a = rec->inner();
    return dynamic_cast<HouseAds*>(a);
}

AdOverlay ad_overlay(const HouseAds* ads, double k) {
    AdOverlay o;
    if (!ads) return o;
    const HouseAds::Screen s = ads->screen();
    o.banner = s.banner;
    o.bx = s.banner_x * k;
    o.by = s.banner_y * k;
    o.bw = s.banner_w * k;
    o.bh = s.banner_h * k;
    o.card = s.card;
    o.card_game = s.card_game;
    return o;
}

void Renderer::draw_ads(Game& g, const Fit& fit, const AdOverlay& ads) {
    // A sprite stretched over a rectangle of the output.
    auto draw_at = [&](const std::string& name, double x, double y, double w, double h) {
        const SpriteId id = g.sprites().find(name);
        if (id == kNoSprite) return;
        const Sprite& s = g.sprites().at(id);
        if (s.w <= 0 || s.h <= 0) return;
        DrawCmd c;
        c.sprite = id;
        c.x = s.ox;
        c.y = s.oy;
        draw_image(g, c, Xform{x, y, w / s.w, h / s.h});
    };
    if (ads.banner && ads.bw > 0 && ads.bh > 0) draw_at("spr_ad_banner", ads.bx, ads.by, ads.bw, ads.bh);
    if (ads.card) {
        // The card covers the whole display; the promoted game's icon, twice its size, in the middle.
        set_colour(0x000000, 255);
        SDL_RenderFillRect(r_, nullptr);
        draw_at("spr_ad_card", fit.ox, fit.oy, kScreenW * fit.scale, kScreenH * fit.scale);
        const double icon = 168 * fit.scale;
        draw_at("spr_pub" + std::to_string(ads.card_game), (fit.out_w - icon) / 2, fit.out_y(235) - icon / 2,
                icon, icon);
    }
}

}  // namespace sl
