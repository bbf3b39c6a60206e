// The play screen's layout, and the ids of the kinds and sprites its code uses in every frame.
#include "play/play.hpp"

namespace sl {

const PlayIds& play_ids(const Game& g) {
    return g.once<PlayIds>([](const Game& game) {
        PlayIds ids;
        ids.found_mark = game.kind("found_mark");
        for (size_t k = 0; k < kDifferences; ++k) {
            ids.upper[k] = game.kind(kUpperSpots[k]);
            ids.lower[k] = game.kind(kLowerSpots[k]);
        }
        ids.botonLupa = game.kind("botonLupa");
        ids.found_art = game.sprite("spr_found");
        ids.life_art = game.sprite("spr_life");
        return ids;
    });
}

// The level controller stands left of the screen's corner so that the score, drawn 314 px right
// of it, ends under the last of the three lives (x 274), on the HUD plate's grid.
constexpr double kInfoX = -40;

void add_play_screen(Registry& r) {
    ScreenDef s;
    s.name = "room_level";
    s.background = "spr_play_bg";
    s.backdrop = "spr_play_around";  // the background without its plates, carried on around it
    // The photo holder before the level setup, which gives it its image; the miss zones cover
    // exactly the two photographs.
    s.layout = {{"language_setup", 0, 0},
                {"levelbase", kPhotoX, kPhotoTop},
                {"levels", 0, 0},
                {"false1", kPhotoX, kPhotoTop},
                {"false2", kPhotoX, kPhotoTop + kLowerPhoto},
                {"winglobal", 0, 0},
                {"info", kInfoX, 0},
                {"backmenu", 0, 0},
                {"help1", 120, 580},
                {"botonLupa", 360, 580},
                {"inf", 448, 0},
                {"ob_zoom", 0, 0},
                {"view2", 0, 0}};
    r.screens.add(std::move(s));
}

}  // namespace sl
