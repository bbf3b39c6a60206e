// The save file "save.ini": the loader, and one writer for any group of keys.
#pragma once

#include <initializer_list>
#include <string_view>

namespace sl {

class Game;

inline constexpr const char* kSaveFile = "save.ini";
inline constexpr const char* kBadSaveFile = "save.ini.bad";

// Reads the save file over the start values. A missing key leaves the variable's start value;
// a value that cannot be right (not a number, out of range, a damaged grid text) is ignored the
// same way, after the whole file has been copied to "save.ini.bad"; so is a file with no key.
void load_save(Game& g);

// Opens the file, writes the named keys in the order given, closes it. Keys: "marcador",
// "level", "review", "up", "lose", "hint", "ok", "no", "sonido", "musica", "mute", "vibrar",
// "objetos" (the grid), and "01".."61" (level status).
void save_keys(Game& g, std::initializer_list<std::string_view> keys);
// The save after a win: the numbers, the grid, then every level status "01".."61".
void save_after_win(Game& g);

}  // namespace sl
