// The hint button and the hint circle. A hint circles one difference not yet found, on the upper
// photo, for 5 seconds. Three hints a level; on a level not yet completed each is remembered in
// the progress grid, counted in `hint` and costs 40 points.
#include <array>

#include "game/game.hpp"
#include "game/save.hpp"
#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr double kBox = 31;  // half size of the button's hit box

void give_hint(Game& g) {
    GameState& s = g.s;
    if (s.nivel_of(s.level) == 1) {
        s.hint += 1;
        s.grid.add(s.row(), Grid::kHints, 1);
        g.create("score3", 0, 0);
    }
    s.help -= 1;

    // The upper copies of the differences still unfound, in a random order: the first is hinted.
    s.l.clear();
    for (const KindId kind : play_ids(g).upper) {
        for (const Entity* spot : g.all(kind)) s.l.push_back(spot->id);
    }
    g.random().shuffle(s.l);
    if (s.l.empty()) return;
    if (const Entity* spot = g.get(s.l.front())) g.create("hint2", spot->x, spot->y);
}

}  // namespace

void add_hints(Registry& r) {
    r.kind("help1", "spr_hint")
        .with(Event::Create,
              [](Game& g, Entity& e) {
                  e.num(field::go) = 0;
                  g.s.l.clear();
                  g.s.l_set = true;
              })
        .with(Event::Press,
              [](Game& g, Entity& e) {
                  if (level_running(g)) button_press(g, e, kBox, kBox);
              })
        .with(Event::Leave, button_leave)
        .with(Event::Release, [](Game& g, Entity& e) {
            const bool inside = in_box(g, e, kBox, kBox);
            const bool pressed = e.num(field::go) == 1;
            if (inside && pressed && level_running(g)) {
                button_sound(g);
                e.scale = 1;
            }
            if (g.lives == 0 || !inside || !pressed) return;
            e.num(field::go) = 0;
            if (g.s.help >= 1 && level_running(g)) give_hint(g);
            save_keys(g, {"hint", "objetos"});
        });

    // Stays 5 seconds, or until tapped; finding the difference under it leaves it.
    r.kind("hint2", "spr_hint_circle")
        .with(Event::Create, [](Game&, Entity& e) { e.timer[0] = seconds(5); })
        .with(Event::Timer0, [](Game& g, Entity& e) { g.destroy(e); })
        .with(Event::Release, [](Game& g, Entity& e) { g.destroy(e); })
        .layer = -6;  // over the photo and its found marks, under the panels
}

}  // namespace sl
