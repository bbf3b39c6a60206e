// The level setup: the photo pair on the photo holder and the ten difference spots.
#include <array>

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
    for (int k = 1; k <= 5; ++k) {
        const auto [x, y] = row->spots[static_cast<size_t>(k - 1)];
        g.create(upper_spot(k), x, y);
        g.create(lower_spot(k), x, y + 244);
    }
}

}  // namespace

void add_level_setup(Registry& r) {
    r.kind("levelbase").layer = 50;  // behind everything else on the play screen
    r.kind("levels").with(Event::Create, setup_level);
    // Development aid: shows where the spots are.
    r.kind("test_true").with(Event::Create, [](Game& g, Entity&) {
        static const std::array<const char*, 5> art = {"spr_111", "spr_222", "spr_333", "spr_4", "spr_555"};
        for (int k = 1; k <= 5; ++k) {
            for (const std::string* kind : {&upper_spot(k), &lower_spot(k)}) {
                for (Entity* e : g.all(*kind)) {
                    e->sprite = g.sprite(art[static_cast<size_t>(k - 1)]);
                    e->visible = true;
                }
            }
        }
    });
}

}  // namespace sl
