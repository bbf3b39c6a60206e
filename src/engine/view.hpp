// Views: a region of the screen area shown in a port of the display. View 0 is the main view
// (moving its region scrolls a tall screen area); views 1 and up are extra views drawn over it
// when enabled.
#pragma once

#include <array>

#include "engine/types.hpp"

namespace sl {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct View {
    bool visible = false;
    Rect region{0, 0, kScreenW, kScreenH};
    Rect port{0, 0, kScreenW, kScreenH};

    // A display point inside the port mapped to the area point it shows.
    double to_area_x(double dx) const { return region.x + (dx - port.x) * region.w / port.w; }
    double to_area_y(double dy) const { return region.y + (dy - port.y) * region.h / port.h; }
    double to_display_x(double ax) const { return port.x + (ax - region.x) * port.w / region.w; }
    double to_display_y(double ay) const { return port.y + (ay - region.y) * port.h / region.h; }
};

struct Views {
    bool enabled = false;  // draw the extra views (and map the pointer through them)
    std::array<View, 8> v{};

    View& main() { return v[0]; }
    const View& main() const { return v[0]; }
    void reset() { *this = Views{}; }

    // The view whose port holds the display point: the topmost shown extra view, else the main one.
    const View& at(double dx, double dy) const {
        if (enabled) {
            for (int i = static_cast<int>(v.size()) - 1; i >= 1; --i) {
                if (v[static_cast<size_t>(i)].visible && v[static_cast<size_t>(i)].port.contains(dx, dy)) {
                    return v[static_cast<size_t>(i)];
                }
            }
        }
        return v[0];
    }
};

}  // namespace sl
