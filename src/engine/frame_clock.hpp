// The fixed 60 steps a second on a display of any rate: real time accumulates, each 1/60 s of it
// is one step, and a long pause (a dragged window, a slow frame) is capped at a few steps rather
// than made up all at once.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/types.hpp"

namespace sl {

class FrameClock {
public:
    static constexpr double kStep = 1.0 / kFrameRate;
    static constexpr int kMaxSteps = 5;

    // Adds `seconds` of real time; returns the steps due now (0 to kMaxSteps).
    int advance(double seconds) {
        acc_ = std::min(acc_ + std::max(seconds, 0.0), kMaxSteps * kStep);
        const int n = std::min(kMaxSteps, static_cast<int>(std::floor(acc_ / kStep + 1e-6)));
        acc_ = std::max(0.0, acc_ - n * kStep);
        return n;
    }
    // Held time (a dialog open, the game paused) is not made up afterwards.
    void drop() { acc_ = 0; }

private:
    double acc_ = 0;
};

}  // namespace sl
