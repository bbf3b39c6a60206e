// Everything that outlives a single screen: the game-wide variables by their own names, the
// level status array and the progress grid. The runtime holds score and lives.
#pragma once

#include <array>
#include <vector>

#include "engine/types.hpp"
#include "state/grid.hpp"
#include "state/var.hpp"

namespace sl {

struct GameState {
    Var level;   // the level being played, or to be played next (1-50; 51 after the last)
    Var ok;      // differences found, lifetime
    Var no;      // misses, lifetime
    Var up;      // levels completed
    Var lose;    // levels lost
    Var hint;    // hints used, lifetime
    Var review;  // rating-prompt counter
    Var sonido;  // sound effects on
    Var musica;  // music on
    Var mute;    // face of the play screen's sound button: 1 on, 0 muted
    Var vibrar;  // vibration on a miss
    Var idioma;  // language index 0-5
    Var click;   // tap state of the play screen
    Var help;    // hints left on this visit of the play screen
    Var inter;   // play events, gates interstitial requests
    Var inter5;  // pacing of interstitials
    Var addload;
    Var addload2;
    Var banner;  // the banner is placed
    Var back;    // the magnifier is on: the back key closes it
    Var zoom;    // magnifier mode
    Var mouse;   // tap state of the level select
    // Magnifier geometry, given when the magnifier is set up.
    Var offsetX, offsetY, sepY, w, h;

    // Level status, entries 1-99: 1 not yet completed, 2 completed. Entry 0 is unused.
    std::array<int, 100> nivel{};
    bool nivel_set = false;
    Grid grid;
    bool grid_set = false;
    std::vector<EntityId> l;  // hint candidates
    bool l_set = false;
    // The first play's lesson has been read (the save's "taught", or a save that shows play):
    // the play screen shows it while this is false.
    bool taught = false;
    bool taught_unsaved = false;  // put away by a tap that saved no play: the key is still to write

    int nivel_of(int lvl) const { return lvl >= 1 && lvl <= 99 ? nivel[static_cast<size_t>(lvl)] : 0; }
    // The progress grid row of the current level.
    int row() const { return level - 1; }

    // Variables listed by name (the dump's "vars", in this order; score and lives follow).
    struct Named {
        const char* name;
        Var GameState::*var;
    };
    // Defined in game_state.cpp from constants only; seen through the wasm target, the check
    // takes this declaration for a definition.
    static const std::array<Named, 22> kNamed;  // NOLINT(bugprone-dynamic-static-initializers)
};

// Start values of the variables that have one.
struct StartValues {
    static constexpr int level = 1, ok = 0, no = 0, up = 0, lose = 0, hint = 0, review = 0;
    static constexpr int sonido = 1, musica = 1, mute = 1, vibrar = 1, idioma = 0;
    static constexpr int inter = 20, inter5 = 20, addload = 0, addload2 = 0, back = 0;
    static constexpr int nivel = 1;
};

void set_start_values(GameState& s);

}  // namespace sl
