// The sprite manifest: every image's logical name, file, size, origin and hit shape.
// Hit shapes live here, with the art, never in game code.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/types.hpp"

namespace sl {

struct HitShape {
    enum class Type { None, Rect, Circle } type = Type::None;
    // Relative to the sprite's origin: a rectangle [l, r) x [t, b), or a circle of radius r.
    double l = 0, t = 0, r = 0, b = 0;
    double radius = 0;
};

struct Sprite {
    std::string name;
    std::string file;
    int w = 0, h = 0;
    int ox = 0, oy = 0;
    HitShape hit;
};

class SpriteTable {
public:
    // Parses the manifest text. Throws std::runtime_error naming the line on a malformed row.
    static SpriteTable parse(std::string_view text, std::string_view source = "sprites.tsv");

    SpriteId find(std::string_view name) const;  // kNoSprite when absent
    const Sprite& at(SpriteId id) const { return sprites_[static_cast<size_t>(id)]; }
    size_t size() const { return sprites_.size(); }
    SpriteId add(Sprite s);

private:
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, SpriteId> by_name_;
};

}  // namespace sl
