// One frame of the game as a flat list of canvas commands: the draw list through the views, the
// gui, the in-game dialog and the house ads, in canvas pixels. The page draws the list (web/
// library.js, sl_web_draw); a frame whose list equals the last one drawn is not drawn again, so
// a still screen costs the page nothing.
//
// Layout: each command is an opcode followed by its numbers, all doubles.
//   kClip  x y w h                 later commands draw inside this box only
//   kFill  x y w h rgb alpha       a rectangle
//   kImage id x y w h rgb alpha    image id (a sprite's art at one density) stretched over the box,
//                                  tinted by rgb
//   kText  text x y px rgb alpha align stroke   texts[text] with its top at y; align 0 left 1 centre
//                                  2 right; stroke > 0 thickens the glyphs by that much all round
//   kRound x y w h r rgb alpha     a rectangle with rounded corners of radius r
//   kSurround id x y w h u0 v0 u1 v1 fx fy   the part u0..u1, v0..v1 (fractions of its size) of
//                                  image id over the box, mirrored left to right when fx
//                                  is 1 and top to bottom when fy is 1 (the art around the game)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/draw.hpp"
#include "ui/screen_fit.hpp"
#include "ui/text_layout.hpp"

namespace sl {

class Game;
class HouseAds;
struct View;

enum class Op : int { Clip = 1, Fill, Image, Text, Round, Surround };

// Where images come from: sprite `id`'s art for an output where one sprite pixel covers `need`
// canvas pixels (asked for on first use): its state, and the page's image to draw (the sprite's
// art at the density the backend picked, or its 1x art where that variant failed).
enum class ImageState { Loading, Ready, Failed };
struct ImageRef {
    ImageState state = ImageState::Failed;
    int image = 0;
};
using ImageSource = std::function<ImageRef(int id, double need)>;

class FrameList {
public:
    std::vector<double> cmds;
    std::vector<std::string> texts;
    bool waiting = false;  // an image it shows is still on its way

    bool operator==(const FrameList& o) const { return cmds == o.cmds && texts == o.texts; }
    void clear() {
        cmds.clear();
        texts.clear();
        waiting = false;
    }
};

// Builds the frame of `g` placed by `layout` into `out`. `ads` and `dlg` (the open dialog) may be null.
void build_frame(Game& g, const DisplayLayout& layout, const HouseAds* ads, const DialogLayout* dlg,
                 const ImageSource& images, FrameList& out);

// The dialog font's line height in screen pixels.
double dialog_line_height();

}  // namespace sl
