// The game: the runtime with the game-wide state, the content and the platform services.
// Every handler of every kind receives it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime.hpp"
#include "game/content.hpp"
#include "platform/services.hpp"
#include "state/game_state.hpp"

namespace sl {

class Game;
using GameHandler = void (*)(Game&, Entity&);

// A kind as game code declares it: handlers take the Game, sprites are named.
struct KindSpec {
    std::string name;
    std::array<GameHandler, kEventCount> on{};
    std::string sprite;
    bool visible = true;
    bool persistent = false;
    int layer = 0;

    KindSpec& with(Event e, GameHandler h) {
        on[static_cast<size_t>(e)] = h;
        return *this;
    }
};

// Collects the kinds and screens of every folder.
struct Registry {
    std::vector<KindSpec> kinds;
    ScreenTable screens;
    KindSpec& kind(std::string name, std::string sprite = {});
};

// The kinds and screens of the whole game, built once for a content set (defs/defs.hpp lists
// every folder's registration table).
struct GameDefs {
    KindTable kinds;
    ScreenTable screens;
};
// Checks what the folders registered (every name once, every kind in the serving order, every
// placed kind known, every named sprite present) and builds the tables; throws with the fault.
std::unique_ptr<GameDefs> make_defs(const Registry& reg, const Content& content);

// The one declared serving order of all kinds (see order.cpp).
const std::vector<std::string>& serving_order();

// What the save loader found that the player must be told (shown once, by the main menu).
struct SaveNotice {
    enum class Kind { None, Damaged, DamagedNoCopy, Unreadable, Locked, NoFolder } kind = Kind::None;
    std::string backup;  // Damaged: the name of the copy kept
};

class Game : public Runtime {
public:
    Game(const GameDefs& defs, const Content& content, Services& services, std::uint64_t seed = 1);

    GameState s;
    Services& pf;
    const Content& content;
    SaveNotice save_notice;

    // What is worked out once per game from its tables and content, in place of looking it up by
    // name again and again: a folder's table of kind and sprite ids, the parsed settings.
    // make(game) runs at the first call for the type T; later calls return the same object. A make
    // that throws leaves nothing behind, so the next call tries again.
    template <class T, class Make>
    const T& once(Make make) const {
        Slot& slot = once_[key<T>()];
        if (!slot) slot = Slot(new T(make(*this)), {[](void* p) { delete static_cast<T*>(p); }});
        return *static_cast<const T*>(slot.get());
    }

protected:
    void on_restart_game() override { s = GameState{}; }

private:
    // One key per type, with no run-time type information (the web build has none): the address
    // of a variable each type has of its own.
    template <class T>
    static const void* key() {
        static const char k = 0;
        return &k;
    }
    struct Drop {
        void (*drop)(void*) = nullptr;
        void operator()(void* p) const { drop(p); }
    };
    using Slot = std::unique_ptr<void, Drop>;
    mutable std::unordered_map<const void*, Slot> once_;
};

inline Game& game(Runtime& rt) {
    return static_cast<Game&>(rt);
}

// The kinds that bring the game state into being (state_kinds.cpp).
void add_state_kinds(Registry& r);

}  // namespace sl
