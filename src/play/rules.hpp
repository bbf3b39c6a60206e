// The play screen's rules: its numbers and the names of its states. A rule of the game is
// changed here, and only here.
#pragma once

#include <array>

#include "engine/kind.hpp"
#include "state/grid.hpp"

namespace sl {

// --- points: a score popup moves the score by its step each frame until the amount is in,
// then saves it (taps.cpp)
struct Points {
    int amount;
    int step;
};
inline constexpr Points kPointsFind = {100, 4};    // a difference found (score1)
inline constexpr Points kPointsMiss = {-27, -3};   // a miss (score2)
inline constexpr Points kPointsHint = {-40, -4};   // a hint taken (score3)
inline constexpr Points kPointsWin = {200, 8};     // a level won (score4)
inline constexpr Points kPointsLoss = {-100, -4};  // a level lost (score5)
// Points count only on a level not yet completed: a replay changes no score.

// --- counts
inline constexpr int kDifferences = 5;  // per level, each with a copy on either photo
inline constexpr int kLives = 3;        // per attempt at a level; a miss costs one
inline constexpr int kHints = 3;        // per level, for good
// The progress grid remembers each level's finds, misses and hints; a save whose cell is above
// its column's cap reads as damaged, so the caps are these counts.
static_assert(Grid::kColumnMax[Grid::kCount] == kDifferences, "raise the grid's cap with the count");
static_assert(Grid::kColumnMax[Grid::kMisses] == kLives, "raise the grid's cap with the lives");
static_assert(Grid::kColumnMax[Grid::kHints] == kHints, "raise the grid's cap with the hints");

// --- the photos: two 480 x 236 photos, the upper at y 8, the lower 8 px below it
inline constexpr int kPhotoX = 0, kPhotoTop = 8;
inline constexpr int kPhotoW = 480, kPhotoH = 236;
inline constexpr int kPhotoGap = 8;
// From a point of the upper photo to the same point of the lower one: 244. Levels place the
// lower copy of a spot this far down, a miss marks both photos this far apart, and the
// magnifier's lower view starts this far below the upper one.
inline constexpr int kLowerPhoto = kPhotoH + kPhotoGap;

// --- the difference spots: difference k (1-5) is an upper kind and a lower kind
inline constexpr std::array<const char*, kDifferences> kUpperSpots = {"true1", "true2", "true3", "true4",
                                                                      "true5"};
inline constexpr std::array<const char*, kDifferences> kLowerSpots = {"true11", "true22", "true33", "true44",
                                                                      "true55"};

// --- the tap state `click`: what the spots made of the current release, read by the miss zones
// served after them. The values are those the dump shows.
struct Tap {
    enum State : int {
        Idle = 0,             // a release over a photo here is a miss
        Found = 1,            // a spot was found by this release: no miss
        NotATap = 2,          // a press held as a drag, or the credit button: neither find nor miss
        SpotUnderNonTap = 3,  // a spot under a release that was not a tap: neither find nor miss
        WinPending = 5,       // every difference found: the level controller runs the win
    };
};

// --- the level controller's eight timers (controller.cpp)
struct InfoTimer {
    enum Id : int {
        WinPanel = 0,          // the win panel, after the win's first picture
        LosePanel = 1,         // the lose panel, after the loss's first picture
        Music = 2,             // the music starts again, a frame after the level starts
        WinInterstitial = 3,   // an interstitial before the win panel
        SaveWin = 4,           // the save after a win, a frame after the win panel
        ReviewPrompt = 5,      // the rating prompt, two frames after the win panel
        LoseInterstitial = 6,  // an interstitial before the lose panel
        HideCaption = 7,       // the level number's caption goes, 2 seconds after the start
    };
};
static_assert(InfoTimer::HideCaption < kTimers);

}  // namespace sl
