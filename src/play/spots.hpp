// The ten difference spots: kinds, twins and the found marker they turn into.
#pragma once

#include <array>
#include <string>

#include "game/game.hpp"

namespace sl {

// Kind names of the upper and lower copy of difference k (1-5).
inline const std::string& upper_spot(int k) {
    static const std::array<std::string, 5> n = {"true1", "true2", "true3", "true4", "true5"};
    return n[static_cast<size_t>(k - 1)];
}
inline const std::string& lower_spot(int k) {
    static const std::array<std::string, 5> n = {"true11", "true22", "true33", "true44", "true55"};
    return n[static_cast<size_t>(k - 1)];
}

// Turns a spot into a found marker in place (no handler runs) and shows the marker's art.
void mark_found(Game& g, Entity& spot);

// The number of found markers on the screen: two per found difference.
inline int found_marks(Game& g) {
    static const KindId k = g.kind("found_mark");
    return g.count(k);
}

// True while the level is being played: fewer than ten found markers and lives left.
inline bool level_running(Game& g) {
    return found_marks(g) < 10 && g.lives >= 1;
}

}  // namespace sl
