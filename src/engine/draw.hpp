// The draw list: what one frame shows, as commands a backend renders. Drawing never changes
// game state.
#pragma once

#include <string>
#include <vector>

#include "engine/types.hpp"

namespace sl {

enum class Align { Left, Center, Right };

struct DrawCmd {
    enum class Type { Image, Rect, Text } type = Type::Image;
    SpriteId sprite = kNoSprite;
    double x = 0, y = 0;
    double scale = 1, alpha = 1;  // a text's size is its font's size times scale
    Colour tint = kWhite;         // image tint, rectangle fill or text colour
    double stroke = 0;            // text: glyphs thickened by this many pixels all round, in their colour
    double w = 0, h = 0;          // rectangle size
    std::string text;
    std::string font;
    Align align = Align::Left;
};

struct DrawList {
    std::vector<DrawCmd> world;  // in screen-area coordinates, shown through the views
    std::vector<DrawCmd> gui;    // in display coordinates, over everything
    void clear() {
        world.clear();
        gui.clear();
    }
};

}  // namespace sl
