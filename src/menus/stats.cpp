// The statistics screen: the score and the five lifetime counters, as they are in memory.
#include <string>

#include "game/game.hpp"
#include "menus/menus.hpp"

namespace sl {

namespace {

// Right-aligned: each number ends at its x and grows to the left; y is the top of the text.
void status_draw(Game& g, Entity&) {
    struct Shown {
        int value;
        double x, y;
    };
    const Shown shown[] = {{g.score, 320, 200},  {g.s.up, 328, 305}, {g.s.lose, 328, 345},
                           {g.s.hint, 328, 385}, {g.s.ok, 328, 425}, {g.s.no, 328, 465}};
    for (const Shown& s : shown)
        g.draw_text("fnt_stats", s.x, s.y, std::to_string(s.value), kWhite, Align::Right);
}

}  // namespace

void add_stats(Registry& r) {
    r.kind("status").with(Event::Draw, status_draw);

    ScreenDef s;
    s.name = "room_status";
    s.background = "spr_stats_bg";
    s.backdrop = "spr_stats_around";  // the background without its pictures, carried on around it
    s.layout = {{"status", 0, 0}, {"exit_button", 40, 40}};
    r.screens.add(std::move(s));
}

}  // namespace sl
