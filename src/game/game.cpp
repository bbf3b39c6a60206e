/*
 * Turns the registered kinds and screens into the tables a Game runs on, and refuses names that do
 * not resolve. Registration must be complete before make_defs() runs, and its result is what a
 * Game is constructed from.
 */
#include "game/game.hpp"

#include <stdexcept>
#include <unordered_map>

namespace sl {

// The reference points into a vector whose elements the next call may move, so finish setting up
// one kind before registering another.
KindSpec& Registry::kind(std::string name, std::string sprite) {
    kinds.push_back(KindSpec{});
    kinds.back().name = std::move(name);
    kinds.back().sprite = std::move(sprite);
    return kinds.back();
}

std::unique_ptr<GameDefs> make_defs(const Registry& reg, const Content& content) {
    std::unordered_map<std::string, const KindSpec*> by_name;
    for (const KindSpec& k : reg.kinds) {
        if (!by_name.emplace(k.name, &k).second) throw std::runtime_error("kind registered twice: " + k.name);
    }
    auto defs = std::make_unique<GameDefs>();
    size_t placed = 0;
    // Walks the serving order, not the order of registration, so kinds enter the table in serving
    // order.
    for (const std::string& name : serving_order()) {
        auto it = by_name.find(name);
        if (it == by_name.end()) continue;  // declared for a part of the game not built in
        const KindSpec& decl = *it->second;
        KindDef def;
        def.name = decl.name;
        def.visible = decl.visible;
        def.persistent = decl.persistent;
        def.layer = decl.layer;
        if (!decl.sprite.empty()) {
            def.sprite = content.sprites.find(decl.sprite);
            if (def.sprite == kNoSprite) {
                throw std::runtime_error("sprites.tsv: no row for " + decl.sprite + ", which kind " +
                                         decl.name + " needs");
            }
        }
        for (size_t e = 0; e < decl.on.size(); ++e) {
            // Events without a handler get no wrapper. The wrapper casts the Runtime to a Game, so
            // these tables may be run only by a Game.
            if (GameHandler h = decl.on[e]) def.on[e] = [h](Runtime& rt, Entity& en) { h(game(rt), en); };
        }
        defs->kinds.add(std::move(def));
        ++placed;
    }
    // With 3 kinds registered and 2 of them in the serving order, placed is 2, and the loop finds
    // the one to name.
    if (placed != reg.kinds.size()) {
        for (const KindSpec& k : reg.kinds) {
            if (defs->kinds.find(k.name) == kNoKind) {
                throw std::runtime_error("kind " + k.name + " is missing from the serving order");
            }
        }
    }
    for (const ScreenDef& s : reg.screens.all()) {
        for (const Placement& p : s.layout) {
            if (defs->kinds.find(p.kind) == kNoKind) {
                throw std::runtime_error("screen " + s.name + " places unknown kind " + p.kind);
            }
        }
    }
    defs->screens = reg.screens;
    return defs;
}

// The services and the content are held by reference and must outlive the Game.
Game::Game(const GameDefs& defs, const Content& c, Services& services, std::uint64_t seed)
    : Runtime(defs.kinds, defs.screens, c.sprites, seed), pf(services), content(c) {}

}  // namespace sl
