// Small colour helpers shared by the renderer's files.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/types.hpp"

namespace sl::draw {

inline constexpr Colour kPlaceholder = 0x9A9A9A;  // a missing image's box

inline Uint8 channel(Colour c, int shift) {
    return static_cast<Uint8>((c >> shift) & 0xFF);
}

inline Uint8 to_byte(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

inline Colour modulate(Colour a, Colour b) {
    Colour out = 0;
    for (int s : {0, 8, 16}) out |= static_cast<Colour>(channel(a, s) * channel(b, s) / 255) << s;
    return out;
}

}  // namespace sl::draw
