// The 480 x 640 logical screen fitted into an output of any size: the largest scale that keeps
// its shape, centred, with bars on the other sides (letterboxing).
#pragma once

#include <algorithm>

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

}  // namespace sl
