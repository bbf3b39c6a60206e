// The play screen, all of it: the level setup, the taps and their scoring, the level controller,
// the hints, the magnifier and the screen's own buttons. The folder's registration table is
// registration.cpp; the screen is laid out in screen.cpp.
#pragma once

#include <array>
#include <string>

#include "game/game.hpp"
#include "play/rules.hpp"

namespace sl {

// The entities' numbers the play screen's kinds keep.
namespace field {
inline constexpr Field zoom{"zoom"};                // botonLupa: the magnified views are shown
inline constexpr Field drag_x{"drag_x"};            // view2: the drag's last point on the display
inline constexpr Field drag_y{"drag_y"};            //
inline constexpr Field showlevel{"showlevel"};      // info: the level number is drawn
inline constexpr Field score_start{"score_start"};  // info: the score when the level began
inline constexpr Field steps{"steps"};              // a score popup: steps still to add
}  // namespace field

void add_play_kinds(Registry& r);

// room_level, the play screen itself.
void add_play_screen(Registry& r);
// The photo holder `levelbase` and the level setup `levels`.
void add_level_setup(Registry& r);
// The difference spots, the miss zones, their marks, the win detector and the score popups.
void add_taps(Registry& r);
// The level controller `info`, its panels and the level number's ribbon.
void add_controller(Registry& r);
// The hint button `help1` and the hint circle `hint2`.
void add_hints(Registry& r);
// The magnifier button `botonLupa`, its bars `barra`, the view controller `ob_zoom` and the drag
// panner `view2`.
void add_magnifier(Registry& r);
// The back key's way out (`backmenu`) and the panels' buttons: menu, retry, next, level_button2.
void add_panel_buttons(Registry& r);
// The sound button: sonido_on and sonido_off.
void add_sound_button(Registry& r);
// The photo-credit button `inf`.
void add_credit_button(Registry& r);

// Hides the magnified views at once (a win or a loss): every magnifier button's view flag := 0.
// The mode, the bars, the button art and `back` stay as they are.
void magnifier_hide_views(Game& g);

// The first play's lesson (lesson.cpp), drawn by the level controller over the screen while
// `taught` is false, and put away by the first release anywhere on the play screen; the back
// key's way out keeps it put away in the save.
struct LessonBox {
    double x, y, w, h;
};
LessonBox lesson_box(int idioma);
void draw_lesson(Game& g);
void end_lesson(Game& g);
void keep_lesson(Game& g);

// The credit message of a level in the language `idioma` ("Level: 7#Web: ..."); empty for a
// level outside 1-50.
std::string credit_message(const Content& c, int level, int idioma);

// --- the ten difference spots: kinds, twins and the found marker they turn into

// Kind names of the upper and lower copy of difference k (1-5).
inline const char* upper_spot(int k) {
    return kUpperSpots[static_cast<size_t>(k - 1)];
}
inline const char* lower_spot(int k) {
    return kLowerSpots[static_cast<size_t>(k - 1)];
}

// The kinds and sprites that the play screen's code looks at in every frame, resolved once per
// game (screen.cpp).
struct PlayIds {
    KindId found_mark = kNoKind;
    std::array<KindId, kDifferences> upper{}, lower{};  // the spots of differences 1-5
    KindId botonLupa = kNoKind;
    SpriteId found_art = kNoSprite;
    SpriteId life_art = kNoSprite;
};
const PlayIds& play_ids(const Game& g);

// Turns a spot into a found marker in place (no handler runs) and shows the marker's art.
void mark_found(Game& g, Entity& spot);

// The number of found markers on the screen: two per found difference.
inline int found_marks(Game& g) {
    return g.count(play_ids(g).found_mark);
}

// True while the level is being played: fewer than ten found markers and lives left.
inline bool level_running(Game& g) {
    return found_marks(g) < 2 * kDifferences && g.lives >= 1;
}

}  // namespace sl
