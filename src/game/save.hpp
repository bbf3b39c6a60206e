// The save file "save.ini": the loader, and one writer for any group of keys.
#pragma once

#include <initializer_list>
#include <string_view>

namespace sl {

class Game;

inline constexpr const char* kSaveFile = "save.ini";
inline constexpr const char* kBadSaveFile = "save.ini.bad";

// Reads the save file over the start values. A missing key leaves the variable's start value;
// a value that cannot be right (not a number, out of range, a damaged grid text, a found count
// its flags contradict), a line that cannot be read, or a file with no key is damage: the file
// is copied ("save.ini.bad", then numbered copies) and mended. A file that cannot be read at all
// is left untouched. What the player must know is left in Game::save_notice and said once on
// standard error.
void load_save(Game& g);

// Whether the stored numbers show that the game has been played: a score, a find, a miss, a
// hint, a level won or lost, or anything in the progress grid. Such a save has had its first
// play, whether or not it says "taught".
bool shows_play(const Game& g);

// Opens the file, writes the named keys in the order given, closes it. Keys: "marcador",
// "level", "review", "up", "lose", "hint", "ok", "no", "sonido", "musica", "mute", "vibrar",
// "taught" (the first play's lesson was read), "objetos" (the grid), and "01".."61" (level
// status).
void save_keys(Game& g, std::initializer_list<std::string_view> keys);
// The save after a win: the numbers, the grid, then every level status "01".."61".
void save_after_win(Game& g);

}  // namespace sl
