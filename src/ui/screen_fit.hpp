// The 480 x 640 logical screen fitted into an output of any size: the largest scale that keeps
// its shape, centred. Both backends place the game with `fit_display`: the space around the
// screen shows the screen's surround art carried on (`surround_tiles`), a banner stands in spare height below
// the game, and a landscape display gets a hint beside the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/types.hpp"

namespace sl {

struct Fit {
    double scale = 1;
    double ox = 0, oy = 0;  // top left of the screen in output pixels
    int out_w = kScreenW, out_h = kScreenH;

    double out_x(double x) const { return ox + x * scale; }
    double out_y(double y) const { return oy + y * scale; }
    double logical_x(double px) const { return (px - ox) / scale; }
    double logical_y(double py) const { return (py - oy) / scale; }
};

// `reserved_bottom` output pixels at the bottom are kept free (for the banner advertisement), so
// that nothing of the game lies under it.
inline Fit fit_screen(int out_w, int out_h, int reserved_bottom = 0) {
    Fit f;
    f.out_w = std::max(out_w, 1);
    f.out_h = std::max(out_h, 1);
    const int room = std::max(f.out_h - std::clamp(reserved_bottom, 0, f.out_h / 2), 1);
    f.scale = std::min(static_cast<double>(f.out_w) / kScreenW, static_cast<double>(room) / kScreenH);
    f.ox = (f.out_w - kScreenW * f.scale) / 2;
    f.oy = (room - kScreenH * f.scale) / 2;
    return f;
}

// How a display is shared between the game, the banner strip and, on a landscape display, the
// hint to turn the phone upright.
struct DisplayLayout {
    Fit fit;
    bool banner_band = false;  // the bottom banner_h pixels are kept for the banner on every screen
    bool hint = false;         // the landscape hint stands right of the game, the pair centred
    double hint_x = 0, hint_y = 0, hint_w = 0;  // its box's left, the middle of its lines, width
    double hint_px = 0;                         // its text size in output pixels
    // Landscape with room on the game's right: the banner stands there, below the hint, and the
    // game keeps its size. Its top left in output pixels.
    bool banner_side = false;
    double banner_x = 0, banner_y = 0;
};

// `banner_h`, `banner_w`: the banner's size in output pixels, whether it is shown now or not.
// Where the spare height below the fitted game holds the banner, the game keeps its full size and
// the band at the bottom is kept for the banner on every screen (so nothing moves when it comes
// and goes). On a landscape display whose room right of the game holds the banner, it stands
// there, in the hint's column at the bottom. Elsewhere the game shrinks to stand above the
// banner only while the banner is shown.
inline DisplayLayout fit_display(int out_w, int out_h, int banner_h, bool banner_shown, int banner_w = 0) {
    DisplayLayout l;
    const Fit whole = fit_screen(out_w, out_h);
    const double spare = whole.out_h - kScreenH * whole.scale;
    banner_h = std::max(banner_h, 0);
    // Landscape: the hint takes the room on the game's right where there is room for a few
    // words. Where the game is a narrow strip (the spare width at least its own), the game and
    // the hint stand side by side as one balanced group: the hint's box takes half the spare
    // width and the rest is three equal gaps (left edge, between them, right edge). On a display
    // only a little wide the game stays in the middle and the hint fills the bar on its right.
    auto place_hint = [&l] {
        const double game_w = kScreenW * l.fit.scale, spare_w = l.fit.out_w - game_w;
        if (!(l.fit.out_w > l.fit.out_h && spare_w / 2 >= l.fit.out_h * 0.25)) return;
        l.hint = true;
        if (spare_w >= game_w) {
            const double gap = spare_w / 6;
            l.fit.ox = gap;
            l.hint_w = spare_w / 2;
            l.hint_x = gap + game_w + gap;
        } else {
            l.hint_w = spare_w / 2;
            l.hint_x = l.fit.ox + game_w;
        }
        l.hint_y = l.fit.oy + kScreenH * l.fit.scale / 2;  // level with the game's middle
        l.hint_px = std::clamp(std::min(l.fit.out_h / 16.0, l.hint_w / 8.0), 10.0, 64.0);
    };
    if (banner_h > 0 && spare >= banner_h) {
        l.banner_band = true;
        l.fit = fit_screen(out_w, out_h, banner_h);
        // Keep the full size (the reservation can only have made it smaller through rounding).
        l.fit.scale = whole.scale;
        l.fit.ox = whole.ox;
        l.fit.oy = (whole.out_h - banner_h - kScreenH * whole.scale) / 2;
        place_hint();
        return l;
    }
    l.fit = whole;
    place_hint();
    const double right = l.fit.ox + kScreenW * l.fit.scale;  // the game's right edge
    if (l.hint && banner_h > 0 && banner_w > 0 && banner_w <= l.fit.out_w - right &&
        banner_h <= l.fit.out_h / 3) {
        // Centred under the hint's box, inside the room right of the game, on the bottom edge;
        // the hint stands in the middle of the height above it.
        l.banner_side = true;
        l.banner_x = std::clamp(l.hint_x + l.hint_w / 2 - banner_w / 2.0, right,
                                static_cast<double>(l.fit.out_w - banner_w));
        l.banner_y = l.fit.out_h - banner_h;
        l.hint_y = std::min(l.hint_y, l.banner_y / 2);
        return l;
    }
    l = DisplayLayout{};
    l.fit = fit_screen(out_w, out_h, banner_shown ? banner_h : 0);
    place_hint();
    return l;
}

// Where a banner the game put at (x, y), h output pixels high, is drawn: the game anchors it at
// the middle of the display's bottom edge, and in landscape the layout stands it beside the game.
inline void place_banner(const DisplayLayout& l, double& x, double& y, double h) {
    if (l.banner_side && y + h >= l.fit.out_h - 1) {
        x = l.banner_x;
        y = l.banner_y;
    }
}

// The desktop window's starting size in window units for `--scale N` (0: the largest whole
// multiple that fits) on a display whose usable area is usable_w x usable_h: the screen and
// the banner's strip below it, clamped to the usable area less room for the title bar.
struct WindowSize {
    int w = kScreenW, h = kScreenH;
};
inline constexpr int kBannerStrip = 50;  // the banner's height in screen pixels
inline WindowSize window_size_for(int scale, int usable_w, int usable_h) {
    constexpr double kW = kScreenW, kH = kScreenH + kBannerStrip;
    const double room_w = std::max(usable_w, 1), room_h = std::max(usable_h * 0.92, 1.0);  // title bar
    const double fits = std::min(room_w / kW, room_h / kH);
    double k = scale > 0 ? std::min(scale, 8) : (fits >= 1 ? std::floor(fits) : fits);
    k = std::min(k, fits);
    return {static_cast<int>(kW * k), static_cast<int>(kH * k)};
}

// The screen's surround art carried on beyond the game's edges: copies at the game's own scale
// in a grid around the game, each mirrored against its neighbours (flipped left to right in odd
// columns, top to bottom in odd rows), so that every copy meets the game, and the next copy,
// with the same row or column of pixels and the art runs on without a seam. The game's own
// cell is left out; cells wholly outside the output too.
struct SurroundTile {
    double x = 0, y = 0, w = 0, h = 0;  // the part inside the output, in output pixels
    bool flip_x = false, flip_y = false;
    double u0 = 0, v0 = 0, u1 = 1,
           v1 = 1;  // the art's part it shows, as fractions of the art (before flipping)
};
inline std::vector<SurroundTile> surround_tiles(const Fit& f) {
    std::vector<SurroundTile> out;
    const double w = kScreenW * f.scale, h = kScreenH * f.scale;
    if (w <= 0 || h <= 0) return out;
    static constexpr int kMost = 8;  // copies each way; beyond them the output is black
    auto reach = [](double room, double size) {
        return std::min(kMost, static_cast<int>(std::ceil(std::max(room, 0.0) / size - 1e-9)));
    };
    const int left = reach(f.ox, w), right = reach(f.out_w - f.ox - w, w);
    const int up = reach(f.oy, h), down = reach(f.out_h - f.oy - h, h);
    for (int j = -up; j <= down; ++j) {
        for (int i = -left; i <= right; ++i) {
            if (i == 0 && j == 0) continue;
            SurroundTile t;
            t.flip_x = (i & 1) != 0;
            t.flip_y = (j & 1) != 0;
            const double x = f.ox + i * w, y = f.oy + j * h;
            t.x = std::max(x, 0.0);
            t.y = std::max(y, 0.0);
            t.w = std::min(x + w, static_cast<double>(f.out_w)) - t.x;
            t.h = std::min(y + h, static_cast<double>(f.out_h)) - t.y;
            if (t.w <= 0 || t.h <= 0) continue;
            // The visible part in the copy's own fractions, then in the art's.
            const double a0 = (t.x - x) / w, a1 = (t.x + t.w - x) / w;
            const double b0 = (t.y - y) / h, b1 = (t.y + t.h - y) / h;
            t.u0 = t.flip_x ? 1 - a1 : a0;
            t.u1 = t.flip_x ? 1 - a0 : a1;
            t.v0 = t.flip_y ? 1 - b1 : b0;
            t.v1 = t.flip_y ? 1 - b0 : b1;
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace sl
