// The push button: pressed inside its box it remembers the press (`go`) and shrinks to 0.9; a
// release inside the box after such a press acts. The box is strict: a pointer exactly on its
// edge is outside.
#pragma once

#include "game/game.hpp"

namespace sl {

namespace field {
inline constexpr Field go{"go"};  // a push button's press: 1 once pressed inside its box
}  // namespace field

// Is the pointer strictly inside the box of half-width hw and half-height hh around the entity?
bool in_box(const Game& g, const Entity& e, double hw, double hh);

// Press: inside the box, go := 1 and drawn at 0.9. Returns whether it took the press.
bool button_press(Game& g, Entity& e, double hw, double hh);
// The pointer left: full size again; go is kept.
void button_leave(Game& g, Entity& e);
// Release: inside the box with go = 1, full size again and true (the caller acts).
bool button_release(Game& g, Entity& e, double hw, double hh);

// The button sound, when sound effects are on.
void button_sound(Game& g);

// The sound effects, the button sound among them: every sound but the music. The sound switches
// silence them by their gains, never by the global volume, which would silence the music too.
inline constexpr const char* kEffectSounds[] = {"sound_error", "sound_correct2", "sound_victory2",
                                                "sound_lose2", "sound_button"};
void effects_gain(Game& g, int gain);

// A menu button: 71 x 25 box, the button sound, and its action 10 frames after the release
// (a second release within the 10 frames starts them again).
KindSpec& menu_button(Registry& r, std::string name, std::string sprite, GameHandler action);

}  // namespace sl
