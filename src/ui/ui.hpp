// What several screens share: the push button (buttons.hpp), the localized questions
// (texts.hpp), the fades, the exit button and the language setup. The folder's registration
// table is registration.cpp.
#pragma once

#include <string>

#include "ui/buttons.hpp"
#include "ui/texts.hpp"

namespace sl {

struct Registry;

void add_ui_kinds(Registry& r);
// The fade in `trans2` (fades.cpp).
void add_fades(Registry& r);
// exit_button, the way back to the main menu (exit_button.cpp).
void add_exit_button(Registry& r);
// language_setup (language.cpp).
void add_language(Registry& r);

// The header of a screen left by exit_button: the screen's name, centred on the button's row
// (y 40 below view_top, the top of what the main view shows).
void draw_header(Game& g, Text title, double view_top = 0);

// Draw handler of the buttons whose art carries words: the entity's blank button art, and over
// it the word its sprite stands for, in that sprite's language (language.cpp).
void draw_worded_button(Game& g, Entity& e);

// The language index of a device language code: the whole code is compared, anything but the
// five listed languages is English (0).
int language_index(const std::string& code);

}  // namespace sl
