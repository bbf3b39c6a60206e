// Basic types shared by the runtime: frame rate, ids, colours.
#pragma once

#include <cstdint>

namespace sl {

// The game runs on a fixed logical frame rate so that every run is deterministic.
inline constexpr int kFrameRate = 60;

// A duration in seconds as a whole number of frames.
constexpr int seconds(double s) {
    // Durations are never negative, and std::lround is not constexpr.
    return static_cast<int>(s * kFrameRate + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

inline constexpr int kScreenW = 480;
inline constexpr int kScreenH = 640;
inline constexpr int kTimers = 8;

using KindId = int;
using SpriteId = int;
using EntityId = std::uint32_t;  // 0 never names an entity

inline constexpr KindId kNoKind = -1;
inline constexpr SpriteId kNoSprite = -1;

// 0xRRGGBB
using Colour = std::uint32_t;
inline constexpr Colour kWhite = 0xFFFFFF;

}  // namespace sl
