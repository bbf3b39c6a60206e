// Kinds that bring the game state into being: start values, the grid, the save loader.
#include "game/game.hpp"
#include "game/save.hpp"

namespace sl {

void add_state_kinds(Registry& r) {
    r.kind("globals").with(Event::Create, [](Game& g, Entity&) { set_start_values(g.s); });
    r.kind("grid_setup").with(Event::Create, [](Game& g, Entity&) {
        g.s.grid = Grid{};
        g.s.grid_set = true;
    });
    r.kind("cargar").with(Event::GameStart, [](Game& g, Entity& e) {
        load_save(g);
        g.destroy(e);
    });
}

}  // namespace sl
