// An entity is plain data: where it stands, how it is drawn, its timers and a few named numbers.
// Its behaviour lives in its kind.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/types.hpp"

namespace sl {

// The name of one of an entity's numbers. Game code declares each name once, as a constant beside
// the kinds that use it, so that a misspelt name fails to compile instead of making a new number
// worth 0 (tools/check_includes.py rejects a number named by a literal outside the runtime).
struct Field {
    std::string_view name;
};

struct Entity {
    EntityId id = 0;
    KindId kind = kNoKind;
    double x = 0;
    double y = 0;
    SpriteId sprite = kNoSprite;
    double scale = 1;
    double alpha = 1;
    Colour tint = kWhite;
    int layer = 0;
    bool visible = true;
    std::array<int, kTimers> timer{-1, -1, -1, -1, -1, -1, -1, -1};  // frames left, -1 idle

    // Named per-entity numbers (a pressed flag, an amount still to apply, ...).
    double& num(std::string_view name);  // made at 0 when the entity has none yet
    // Reads a number that has been set: in a debug build, reading one never set is an error.
    double num(std::string_view name) const;
    double& num(Field f) { return num(f.name); }
    double num(Field f) const { return num(f.name); }

    bool dead() const { return dead_; }

private:
    friend class Runtime;
    std::vector<std::pair<std::string, double>> fields_;
    bool dead_ = false;
    bool hover_ = false;  // the pointer was over it at the last check
};

}  // namespace sl
