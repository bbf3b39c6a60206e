/*
 * Turns the manifest text into a table of sprites that can be looked up by name or by id. parse()
 * reads one row at a time, checks its size and origin, converts its hit shape to origin-relative
 * numbers, and passes the result to add(). An id is the sprite's position in sprites_, and
 * by_name_ maps names to those ids, so the two must grow together. The first bad row ends the
 * parse with an error.
 */
#include "engine/sprites.hpp"

#include "engine/table_text.hpp"
#include "engine/types.hpp"

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

namespace sl {

SpriteTable SpriteTable::parse(std::string_view text, std::string_view source) {
    SpriteTable t;
    int n = 0;
    for_each_line(text, [&](std::string_view l) {
        // Counted before blank and comment lines are skipped, so errors give the row's true place
        // in the text.
        ++n;
        if (l.empty() || l[0] == '#') return;
        const std::string line(l);
        const auto f = split_fields(line);
        if (f.size() < 7) table_error(source, n, "expected name, file, w, h, ox, oy, hit");
        Sprite s;
        s.name = f[0];
        s.file = f[1];
        try {
            s.w = std::stoi(f[2]);
            s.h = std::stoi(f[3]);
            s.ox = std::stoi(f[4]);
            s.oy = std::stoi(f[5]);
        } catch (const std::exception&) {
            table_error(source, n, "size and origin must be whole numbers");
        }
        if (s.w <= 0 || s.h <= 0) table_error(source, n, "size must be positive");
        // Nothing the game draws is larger than its screen; a larger size is a typing slip that
        // would have the renderer ask for a texture of that size.
        if (s.w > kScreenW || s.h > kScreenH)
            table_error(source, n,
                        "size " + f[2] + " x " + f[3] + " is larger than the screen (" +
                            std::to_string(kScreenW) + " x " + std::to_string(kScreenH) + ")");
        // The origin may lie outside the image, on either side, within this limit.
        if (std::abs(s.ox) > kScreenH || std::abs(s.oy) > kScreenH)
            table_error(source, n, "origin is farther from the image than the screen is large");
        const std::vector<std::string> hit = split_words(f[6]);
        const std::string type = hit.empty() ? std::string() : hit[0];
        // The shape's numbers, each read as far as it is one; false at the first that is none.
        auto numbers = [&hit](std::initializer_list<double*> out) {
            // Word 0 is the shape's name, so its numbers start at 1. Words beyond those wanted are
            // ignored.
            size_t i = 1;
            for (double* v : out) {
                if (i >= hit.size() || !leading_number(hit[i++], *v)) return false;
            }
            return true;
        };
        if (type == "none") {
            s.hit.type = HitShape::Type::None;
        } else if (type == "box") {
            // The whole image, seen from its origin: a 40 x 20 image with origin (10, 5) gives l =
            // -10, t = -5, r = 30, b = 15.
            s.hit = {HitShape::Type::Rect, double(-s.ox),      double(-s.oy),
                     double(s.w - s.ox),   double(s.h - s.oy), 0};
        } else if (type == "circle") {
            s.hit.type = HitShape::Type::Circle;
            if (!numbers({&s.hit.radius}) || s.hit.radius <= 0)
                table_error(source, n, "circle needs a radius");
        } else if (type == "rect") {
            s.hit.type = HitShape::Type::Rect;
            if (!numbers({&s.hit.l, &s.hit.t, &s.hit.r, &s.hit.b}))
                table_error(source, n, "rect needs l t r b");
        } else {
            table_error(source, n, "unknown hit shape '" + type + "'");
        }
        // add() does not refuse a repeated name, so it is caught here.
        if (t.find(s.name) != kNoSprite) table_error(source, n, "sprite listed twice: " + s.name);
        t.add(std::move(s));
    });
    return t;
}

// Callers must test for kNoSprite before using at(), which indexes without a check.
SpriteId SpriteTable::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? kNoSprite : it->second;
}

SpriteId SpriteTable::add(Sprite s) {
    const auto id = static_cast<SpriteId>(sprites_.size());
    // Done before the move below, which may leave s.name empty. If the name is already present,
    // emplace keeps the earlier id.
    by_name_.emplace(s.name, id);
    sprites_.push_back(std::move(s));
    return id;
}

}  // namespace sl
