// The menus: one file per screen. The folder's registration table is registration.cpp.
#pragma once

namespace sl {

struct Registry;

void add_menu_kinds(Registry& r);

// room_first, the splash, where the game state comes into being.
void add_splash(Registry& r);
// room_00_start, the main menu.
void add_main_menu(Registry& r);
// room_02_opciones: the options screen with its switches and reset.
void add_options(Registry& r);
// room_status: the statistics screen.
void add_stats(Registry& r);
// room_credits and credits_button, the main menu's way there.
void add_credits(Registry& r);

}  // namespace sl
