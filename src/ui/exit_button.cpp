// exit_button, the way back to the main menu from the options, statistics, credits, level select
// and promotion screens.
#include "ui/ui.hpp"

namespace sl {

void add_exit_button(Registry& r) {
    // Any release over it leads to the main menu at once; no press state, no sound. The back key
    // does the same, on every screen that has one.
    const auto leave = [](Game& g, Entity&) { g.go_to("room_00_start"); };
    r.kind("exit_button", "spr_exit").with(Event::Release, leave).with(Event::Back, leave);
}

}  // namespace sl
