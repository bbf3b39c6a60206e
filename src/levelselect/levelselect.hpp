// The level select: 50 thumbnails in two columns on a tall area scrolled by dragging. A drag is
// told from a tap by how long the pointer stays down, through the tap state `mouse`:
// 1 ready, 5 a level just chosen (consumed by the frame beneath), 6 blocked.
#pragma once

#include "game/game.hpp"

namespace sl {

inline constexpr double kSelectW = 480;
inline constexpr double kSelectH = 2780;  // room below the last row for the more-games button

// The entities' numbers the level select's kinds keep.
namespace field {
inline constexpr Field px{"px"};        // view: the area point grabbed by the pointer
inline constexpr Field py{"py"};        //
inline constexpr Field sx{"sx"};        // a fixed entity: its place on the screen
inline constexpr Field sy{"sy"};        //
inline constexpr Field level{"level"};  // a thumbnail: the level it plays
}  // namespace field

inline constexpr int kMouseReady = 1;
inline constexpr int kMouseChosen = 5;
inline constexpr int kMouseBlocked = 6;

struct AreaPoint {
    double x, y;
};

// Where the thumbnail of level n (1-50) stands on the area. Levels 11 and 12 sit 5 px lower
// than the rule of the other rows.
inline AreaPoint thumbnail_at(int n) {
    const int row = (n - 1) / 2;
    const double x = n % 2 == 1 ? 140 : 342;
    const double y = n == 11 || n == 12 ? 697 : 192 + 100 * row;
    return {x, y};
}

// The folder's registration table (registration.cpp).
void add_levelselect_kinds(Registry& r);
// The thumbnails `mini01`..`mini50`, their frames `recuadro` and ticks `lvlcompleted`.
void add_thumbnails(Registry& r);
// The scroller `view` and the entities fixed on the screen.
void add_scroller(Registry& r);
// room_01_level: its builder `pantallas1`, the labels `draw` and the screen (screen.cpp).
void add_levelselect_screen(Registry& r);

}  // namespace sl
