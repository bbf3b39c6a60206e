#include "backends/web/frame.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "ui/house_card.hpp"
#include "ui/texts.hpp"

namespace sl {
namespace {

constexpr Colour kPlaceholder = 0x9A9A9A;  // a missing image's box
constexpr Colour kDialogPanel = 0xF6F3EC, kDialogText = 0x2B2B2B, kDialogButton = 0x2F7D5B;

Colour modulate(Colour a, Colour b) {
    Colour out = 0;
    for (int s : {0, 8, 16}) out |= (((a >> s) & 0xFF) * ((b >> s) & 0xFF) / 255) << s;
    return out;
}

// A mapping from screen-area (or display) coordinates to canvas pixels, and the canvas pixels a
// sprite pixel covers there, for the choice of the art's density (the views' magnification left
// out: the magnifier shows the photos' own pixels).
struct Xform {
    double ax = 0, ay = 0, kx = 1, ky = 1;
    double density = 1;
    double x(double v) const { return ax + v * kx; }
    double y(double v) const { return ay + v * ky; }
};

class Builder {
public:
    Builder(Game& g, const ImageSource& images, FrameList& out) : g_(g), images_(images), out_(out) {}

    void emit(Op op, std::initializer_list<double> args) {
        out_.cmds.push_back(static_cast<double>(op));
        out_.cmds.insert(out_.cmds.end(), args);
    }
    void clip(double x, double y, double w, double h) {
        clip_ = {x, y, x + w, y + h};
        emit(Op::Clip, {x, y, w, h});
    }
    void fill(double x, double y, double w, double h, Colour c, double alpha) {
        if (alpha > 0 && w > 0 && h > 0) emit(Op::Fill, {x, y, w, h, static_cast<double>(c), alpha});
    }
    void round(double x, double y, double w, double h, double r, Colour c, double alpha) {
        emit(Op::Round, {x, y, w, h, std::min({r, w / 2, h / 2}), static_cast<double>(c), alpha});
    }

    void image(const DrawCmd& c, const Xform& t) {
        if (c.sprite < 0 || static_cast<size_t>(c.sprite) >= g_.sprites().size() || c.alpha <= 0) return;
        const Sprite& s = g_.sprites().at(c.sprite);
        const double x = t.x(c.x - s.ox * c.scale), y = t.y(c.y - s.oy * c.scale);
        const double w = s.w * c.scale * t.kx, h = s.h * c.scale * t.ky;
        // Nothing to draw outside the clip, and nothing to fetch for it either.
        if (x >= clip_[2] || y >= clip_[3] || x + w <= clip_[0] || y + h <= clip_[1]) return;
        // A sprite drawn enlarged (the house card's icon) asks for denser art.
        const ImageRef img = images_(c.sprite, t.density * std::max(1.0, c.scale));
        switch (img.state) {
            case ImageState::Loading:
                out_.waiting = true;
                return;  // drawn once it is in
            case ImageState::Failed:
                fill(x, y, w, h, modulate(kPlaceholder, c.tint), c.alpha);
                return;
            case ImageState::Ready:
                emit(Op::Image, {static_cast<double>(img.image), x, y, w, h, static_cast<double>(c.tint),
                                 std::min(c.alpha, 1.0)});
                return;
        }
    }

    void text(const std::string& s, double x, double y, double px, Colour c, double alpha, Align a,
              double stroke = 0) {
        if (s.empty() || alpha <= 0) return;
        out_.texts.push_back(s);
        emit(Op::Text, {static_cast<double>(out_.texts.size() - 1), x, y, px, static_cast<double>(c),
                        std::min(alpha, 1.0), static_cast<double>(static_cast<int>(a)), stroke});
    }

    void cmds(const std::vector<DrawCmd>& list, const Xform& t) {
        for (const DrawCmd& c : list) {
            switch (c.type) {
                case DrawCmd::Type::Image:
                    image(c, t);
                    break;
                case DrawCmd::Type::Rect:
                    fill(t.x(c.x), t.y(c.y), c.w * t.kx, c.h * t.ky, c.tint, std::min(c.alpha, 1.0));
                    break;
                case DrawCmd::Type::Text:
                    text(c.text, t.x(c.x), t.y(c.y), std::round(font_size(c.font) * c.scale * t.ky), c.tint,
                         c.alpha, c.align, c.stroke * c.scale * t.ky);
                    break;
            }
        }
    }

    // The screen's surround art around the game, copy by copy, over black. While the art is on
    // its way the canvas keeps what it shows there (at the start, the page's own surround), so
    // no black flashes up before the art.
    void surround(const std::string& name, const Fit& fit) {
        const SpriteId id = name.empty() ? kNoSprite : g_.sprites().find(name);
        const std::vector<SurroundTile> tiles = surround_tiles(fit);
        ImageRef img;
        if (id != kNoSprite && !tiles.empty()) {
            img = images_(id, fit.scale);
            if (img.state == ImageState::Loading) {
                out_.waiting = true;
                return;
            }
        }
        fill(0, 0, fit.out_w, fit.out_h, 0x000000, 1);
        if (id == kNoSprite || img.state != ImageState::Ready) return;
        for (const SurroundTile& t : tiles) {
            // A pixel larger all round: the canvas smooths the edges of what it draws, and a copy
            // ending inside a pixel would let the black beneath show through there.
            emit(Op::Surround, {static_cast<double>(img.image), t.x - 1, t.y - 1, t.w + 2, t.h + 2, t.u0,
                                t.v0, t.u1, t.v1, t.flip_x ? 1.0 : 0.0, t.flip_y ? 1.0 : 0.0});
        }
    }

    // A sprite stretched over a box of the canvas (the house ads).
    void sprite_at(const std::string& name, double x, double y, double w, double h) {
        const SpriteId id = g_.sprites().find(name);
        if (id == kNoSprite) return;
        const Sprite& s = g_.sprites().at(id);
        if (s.w <= 0 || s.h <= 0) return;
        DrawCmd c;
        c.sprite = id;
        c.x = s.ox;
        c.y = s.oy;
        image(c, Xform{x, y, w / s.w, h / s.h, std::max(w / s.w, h / s.h)});
    }

private:
    Game& g_;
    const ImageSource& images_;
    FrameList& out_;
    std::array<double, 4> clip_{};
};

void dialog(Builder& b, const DialogLayout& l, const Fit& fit) {
    const double k = fit.scale;
    b.fill(fit.ox, fit.oy, kScreenW * k, kScreenH * k, 0x000000, 140 / 255.0);
    const Rect& p = l.panel;
    b.round(fit.out_x(p.x) + 3 * k, fit.out_y(p.y) + 4 * k, p.w * k, p.h * k, l.radius * k, 0x000000, 0.35);
    b.round(fit.out_x(p.x), fit.out_y(p.y), p.w * k, p.h * k, l.radius * k, kDialogPanel, 1);
    const double px = std::round(font_size(kDialogFont) * k);
    for (const DialogLine& line : l.lines)
        b.text(line.text, fit.out_x(p.x + p.w / 2), fit.out_y(line.y), px, kDialogText, 1, Align::Center);
    const double line_h = dialog_line_height();
    for (const DialogButton& btn : l.buttons) {
        b.round(fit.out_x(btn.box.x), fit.out_y(btn.box.y), btn.box.w * k, btn.box.h * k, 12 * k,
                btn.highlighted ? kDialogButton : 0x6B6B6B, 1);
        b.text(btn.label, fit.out_x(btn.box.x + btn.box.w / 2),
               fit.out_y(btn.box.y + (btn.box.h - line_h) / 2), px, kWhite, 1, Align::Center);
    }
}

}  // namespace

double dialog_line_height() {
    return std::round(font_size(kDialogFont) * kFontLineHeight);
}

void build_frame(Game& g, const DisplayLayout& layout, const HouseAds* ads, const DialogLayout* dlg,
                 const ImageSource& images, FrameList& out) {
    const Fit& fit = layout.fit;
    out.clear();
    Builder b(g, images, out);
    b.clip(0, 0, fit.out_w, fit.out_h);
    // Beyond the screen its surround art goes on.
    b.surround(g.screen().surround(), fit);
    {
        // The screen's own colour on the pixels it wholly covers: where the screen ends inside a
        // pixel, that pixel keeps the surround art beneath the screen's smoothed edge.
        const double x0 = std::ceil(fit.ox), y0 = std::ceil(fit.oy);
        const double x1 = std::floor(fit.ox + kScreenW * fit.scale),
                     y1 = std::floor(fit.oy + kScreenH * fit.scale);
        b.fill(x0, y0, x1 - x0, y1 - y0, g.screen().clear, 1);
    }

    const DrawList& list = g.render();
    auto through = [&](const View& v) {
        if (v.region.w <= 0 || v.region.h <= 0 || v.port.w <= 0 || v.port.h <= 0) return;
        const double sx = v.port.w / v.region.w, sy = v.port.h / v.region.h;
        const Xform t{fit.ox + (v.port.x - v.region.x * sx) * fit.scale,
                      fit.oy + (v.port.y - v.region.y * sy) * fit.scale, sx * fit.scale, sy * fit.scale,
                      fit.scale};
        b.clip(fit.out_x(v.port.x), fit.out_y(v.port.y), v.port.w * fit.scale, v.port.h * fit.scale);
        b.cmds(list.world, t);
    };
    through(g.views.main());
    if (g.views.enabled) {
        for (size_t i = 1; i < g.views.v.size(); ++i) {
            if (g.views.v[i].visible) through(g.views.v[i]);
        }
    }
    b.clip(fit.ox, fit.oy, kScreenW * fit.scale, kScreenH * fit.scale);
    b.cmds(list.gui, Xform{fit.ox, fit.oy, fit.scale, fit.scale, fit.scale});
    if (dlg && g.dialog()) dialog(b, *dlg, fit);

    b.clip(0, 0, fit.out_w, fit.out_h);
    if (!ads) return;
    const HouseAds::Screen s = ads->screen();
    if (s.banner && s.banner_w > 0 && s.banner_h > 0) {
        double x = s.banner_x, y = s.banner_y;
        place_banner(layout, x, y, s.banner_h);
        b.sprite_at("spr_ad_banner", x, y, s.banner_w, s.banner_h);
    }
    if (s.card)
        b.cmds(house_card_cmds(*ads, g.sprites(), g.s.idioma, fit),
               Xform{fit.ox, fit.oy, fit.scale, fit.scale, fit.scale});
    if (layout.hint) {
        // Turn the phone upright: the hint's lines centred in the room beside the game.
        const std::string& hint = text(Text::TurnUpright, g.s.idioma);
        std::vector<std::string> lines;
        for (size_t at = 0;;) {
            const size_t end = hint.find('#', at);
            lines.push_back(shown(hint.substr(at, end == std::string::npos ? std::string::npos : end - at)));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        const double line_h = layout.hint_px * 1.4;
        const double top = layout.hint_y - line_h * static_cast<double>(lines.size()) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            b.text(lines[i], layout.hint_x + layout.hint_w / 2, top + line_h * static_cast<double>(i),
                   layout.hint_px, 0xF2E6D0, 1, Align::Center);
        }
    }
}

}  // namespace sl
