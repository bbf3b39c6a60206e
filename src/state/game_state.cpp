/*
 * Lists game-wide variables by name through pointers to members, so one table serves any
 * GameState, and resets a state through Var's assignment, which also marks the variable as set.
 */
#include "state/game_state.hpp"

namespace sl {

const std::array<GameState::Named, 22> GameState::kNamed = {{
    {"level", &GameState::level},   {"ok", &GameState::ok},           {"no", &GameState::no},
    {"up", &GameState::up},         {"lose", &GameState::lose},       {"hint", &GameState::hint},
    {"review", &GameState::review}, {"sonido", &GameState::sonido},   {"musica", &GameState::musica},
    {"mute", &GameState::mute},     {"vibrar", &GameState::vibrar},   {"idioma", &GameState::idioma},
    {"click", &GameState::click},   {"help", &GameState::help},       {"inter", &GameState::inter},
    {"inter5", &GameState::inter5}, {"addload", &GameState::addload}, {"addload2", &GameState::addload2},
    {"banner", &GameState::banner}, {"back", &GameState::back},       {"zoom", &GameState::zoom},
    {"mouse", &GameState::mouse},
}};

// click, help, banner, zoom, mouse and the magnifier geometry are not assigned, so on a fresh
// state their is_set() stays false. The progress grid is not cleared either.
void set_start_values(GameState& s) {
    using V = StartValues;
    s.level = V::level;
    s.ok = V::ok;
    s.no = V::no;
    s.up = V::up;
    s.lose = V::lose;
    s.hint = V::hint;
    s.review = V::review;
    s.sonido = V::sonido;
    s.musica = V::musica;
    s.mute = V::mute;
    s.vibrar = V::vibrar;
    s.idioma = V::idioma;
    s.inter = V::inter;
    s.inter5 = V::inter5;
    s.addload = V::addload;
    s.addload2 = V::addload2;
    s.back = V::back;
    // Entry 0 keeps its value, and nivel_of never reads it.
    for (size_t i = 1; i < s.nivel.size(); ++i) s.nivel[i] = V::nivel;
    s.nivel_set = true;
    s.taught = false;
    s.taught_unsaved = false;
}

}  // namespace sl
