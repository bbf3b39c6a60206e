// What is drawn over the game: the in-game dialog and the house ads.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/draw_util.hpp"
#include "backends/sdl/renderer.hpp"
#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/recording.hpp"
#include "ui/house_card.hpp"
#include "ui/texts.hpp"

namespace sl {
namespace {

constexpr Colour kDialogPanel = 0xF6F3EC, kDialogText = 0x2B2B2B, kDialogButton = 0x2F7D5B;
using draw::to_byte;

}  // namespace

// Measures with the font at its unscaled size, so the layout stays in screen units and
// draw_dialog() applies the output's scale afterwards.
DialogLayout Renderer::dialog_layout(Game& g) {
    const int px = font_size(kDialogFont);
    TTF_Font* f = font(kDialogFont, px);
    const double line_h = f ? TTF_FontLineSkip(f) : px * 1.4;
    auto width = [&](std::string_view s) -> double {
        int w = 0, h = 0;
        // Without a usable measurement a byte counts as half the font size: 10 bytes at size 20
        // give a width of 100.
        if (!f || TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0)
            return static_cast<double>(s.size()) * px * 0.5;
        return w;
    };
    return layout_dialog(g.dialog() ? *g.dialog() : Dialog{}, g.s.idioma, width, line_h);
}

void Renderer::fill_rounded(double x, double y, double w, double h, double r, Colour c, double alpha) {
    set_colour(c, to_byte(alpha));
    // A radius above half the shorter side would make opposite corners overlap.
    r = std::min({r, w / 2, h / 2});
    const int rows = static_cast<int>(std::lround(h));
    // Fills the shape as one-pixel rows that do not overlap, so a translucent fill keeps an even
    // tone.
    for (int i = 0; i < rows; ++i) {
        const double dy = std::min(i + 0.5, h - i - 0.5);  // distance from the nearer edge
        double inset = 0;
        // The circle's equation gives how far the corner cuts into this row. With r = 12 the first
        // row has dy = 0.5, so the inset is 12 - sqrt(144 - 132.25), about 8.6 pixels; it reaches
        // 0 once dy is 12.
        if (dy < r) inset = r - std::sqrt(std::max(0.0, r * r - (r - dy) * (r - dy)));
        const SDL_FRect row{static_cast<float>(x + inset), static_cast<float>(y + i),
                            static_cast<float>(w - 2 * inset), 1.0F};
        SDL_RenderFillRectF(r_, &row);
    }
}

// Paints back to front: the dimmed game, the panel's shadow, the panel, its lines, then the
// buttons. Boxes are converted to output pixels here, while text stays in screen units and is
// converted by draw_text().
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
    // One command serves all the texts; font and alignment stay set, and each text replaces
    // position, words and tint.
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
                     b.highlighted ? kDialogButton : 0x6B6B6B, 1);
        c.x = b.box.x + b.box.w / 2;
        // draw_text() takes y as the top of the text, so half the spare height goes above the
        // label: a box 40 high with a line of 28 leaves 6.
        c.y = b.box.y + (b.box.h - line_h) / 2;
        c.text = b.label;
        c.tint = kWhite;
        draw_text(c, t);
    }
}

// ------------------------------------------------------------------ advertising

HouseAds* house_ads_of(Game& g) {
    // A recording wrapper hides the real service from the cast below, so it is unwrapped first.
    // Any other kind of service ends as nullptr.
    Ads* a = &g.pf.ads;
    if (auto* rec = dynamic_cast<RecordingAds*>(a)) a = rec->inner();
    return dynamic_cast<HouseAds*>(a);
}

AdOverlay ad_overlay(const HouseAds* ads, double k) {
    AdOverlay o;
    // With no house ads the default overlay has both flags off, so draw_ads() draws nothing.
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

void Renderer::draw_hint(const DisplayLayout& l, const std::string& text) {
    std::vector<std::string> lines;
    // Splits at each '#', keeping empty pieces: "a##b" gives three lines, the middle one blank.
    // Text without a '#' is one line.
    for (size_t at = 0;;) {
        const size_t end = text.find('#', at);
        lines.push_back(shown(text.substr(at, end == std::string::npos ? std::string::npos : end - at)));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    const double line_h = l.hint_px * 1.4;
    // Centres the block on hint_y: three lines at hint_px 20 are 28 apart and 84 high, so the
    // first starts 42 above it.
    const double top = l.hint_y - line_h * static_cast<double>(lines.size()) / 2;
    // The text is sized in output pixels: draw it with the unit transform at the hint's size.
    DrawCmd c;
    c.type = DrawCmd::Type::Text;
    c.font = kDialogFont;
    c.align = Align::Center;
    c.tint = 0xF2E6D0;
    // draw_text() multiplies both font size and position by this factor, so the positions below
    // are divided by it first. With a font size of 20 and hint_px 30 it is 1.5: x = 300 is passed
    // as 200 and lands on 300 again.
    const double k = l.hint_px / font_size(kDialogFont);
    clip(0, 0, l.fit.out_w, l.fit.out_h);
    for (size_t i = 0; i < lines.size(); ++i) {
        c.text = lines[i];
        c.x = (l.hint_x + l.hint_w / 2) / k;
        c.y = (top + line_h * static_cast<double>(i)) / k;
        draw_text(c, Xform{0, 0, k, k});
    }
}

void Renderer::draw_ads(Game& g, const Fit& fit, const AdOverlay& ads) {
    // A sprite stretched over a rectangle of the output.
    auto draw_at = [&](const std::string& name, double x, double y, double w, double h) {
        const SpriteId id = g.sprites().find(name);
        if (id == kNoSprite) return;
        const Sprite& s = g.sprites().at(id);
        // The sizes are divisors below, so an empty sprite has to stop here.
        if (s.w <= 0 || s.h <= 0) return;
        DrawCmd c;
        c.sprite = id;
        // draw_image() subtracts the sprite's origin; starting from that origin cancels it and
        // puts the top left corner at x, y.
        c.x = s.ox;
        c.y = s.oy;
        // A 100 x 50 sprite over a 200 x 150 box gets factors 2 and 3, and the larger one picks
        // the art's density.
        draw_image(g, c, Xform{x, y, w / s.w, h / s.h, std::max(w / s.w, h / s.h)});
    };
    if (ads.banner && ads.bw > 0 && ads.bh > 0) draw_at("spr_ad_banner", ads.bx, ads.by, ads.bw, ads.bh);
    // Drawn after the banner, so the card covers it where they meet. Its commands are in screen
    // units and go through the fit, unlike the banner's box, which is already in output pixels.
    if (ads.card) {
        if (const HouseAds* house = house_ads_of(g)) {
            clip(0, 0, fit.out_w, fit.out_h);
            draw_cmds(g, house_card_cmds(*house, g.sprites(), g.s.idioma, fit),
                      Xform{fit.ox, fit.oy, fit.scale, fit.scale, fit.scale});
        }
    }
}

}  // namespace sl
