// The level setup: the photo pair on the photo holder and the ten difference spots.
#include "game/game.hpp"
#include "play/play.hpp"

namespace sl {

namespace {

void setup_level(Game& g, Entity&) {
    const int n = g.s.level;
    if (n == 51) {
        g.go_to("room_pub");
        return;
    }
    const LevelRow* row = g.content.level(n);
    if (!row) return;  // level 0 or out of range: nothing to set up
    if (Entity* holder = g.first("levelbase")) holder->sprite = g.sprite(row->image);
    for (int k = 1; k <= kDifferences; ++k) {
        const auto [x, y] = row->spots[static_cast<size_t>(k - 1)];
        g.create(play_ids(g).upper[static_cast<size_t>(k - 1)], x, y);
        g.create(play_ids(g).lower[static_cast<size_t>(k - 1)], x, y + kLowerPhoto);
    }
}

}  // namespace

void add_level_setup(Registry& r) {
    r.kind("levelbase").layer = 50;  // behind everything else on the play screen
    r.kind("levels").with(Event::Create, setup_level);
}

}  // namespace sl
