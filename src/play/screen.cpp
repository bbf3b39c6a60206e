// The play screen's layout.
#include "play/play.hpp"

namespace sl {

void add_play_screen(Registry& r) {
    ScreenDef s;
    s.name = "room_level";
    s.background = "spr_play_bg";
    // The photo holder before the level setup, which gives it its image; the miss zones cover
    // exactly the two photographs.
    s.layout = {{"language_setup", 0, 0},
                {"levelbase", kPhotoX, kPhotoTop},
                {"levels", 0, 0},
                {"false1", kPhotoX, kPhotoTop},
                {"false2", kPhotoX, kPhotoTop + kLowerPhoto},
                {"winglobal", 0, 0},
                {"info", 0, 0},
                {"backmenu", 0, 0},
                {"help1", 120, 580},
                {"botonLupa", 360, 580},
                {"inf", 448, 0},
                {"ob_zoom", 0, 0},
                {"view2", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
