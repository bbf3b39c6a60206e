// The play screen's registration table.
#include "play/play.hpp"

namespace sl {

void add_play_kinds(Registry& r) {
    add_panel_buttons(r);
    add_sound_button(r);
    add_credit_button(r);
    add_level_setup(r);
    add_taps(r);
    add_controller(r);
    add_hints(r);
    add_magnifier(r);
    add_play_screen(r);
}

}  // namespace sl
