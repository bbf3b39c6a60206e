// The splash: the first screen. The game state comes into being here, and after two seconds
// the main menu opens.
#include "game/game.hpp"
#include "menus/menus.hpp"

namespace sl {

void add_splash(Registry& r) {
    r.kind("first")
        .with(Event::Create, [](Game&, Entity& e) { e.timer[0] = seconds(2); })
        .with(Event::Timer0, [](Game& g, Entity&) { g.go_to("room_00_start"); });

    ScreenDef s;
    s.name = "room_first";
    s.background = "spr_splash";
    // The splash art carries the logo; around it its backdrop goes on without it.
    s.backdrop = "spr_splash_around";
    s.layout = {{"globals", 0, 0},    {"grid_setup", 0, 0}, {"cargar", 0, 0},
                {"banner_top", 0, 0}, {"load_inter", 0, 0}, {"first", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
