// Draws what the game shows on an SDL renderer: the draw list through the views, the gui, the
// dialog over the frozen frame, and the house ads over everything. Images and fonts are loaded
// by logical name when first drawn and kept while they are in use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw.hpp"
#include "ui/screen_fit.hpp"
#include "ui/text_layout.hpp"

struct SDL_Renderer;
struct SDL_Texture;
using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace sl {

class Game;
struct View;

// What the advertising service shows now, in output pixels.
struct AdOverlay {
    bool banner = false;
    double bx = 0, by = 0, bw = 0, bh = 0;
    bool card = false;
    int card_game = 0;  // 1.. : the other game the card promotes
};

// The house ads behind the game's advertising service (through its recording), or nullptr.
class HouseAds;
HouseAds* house_ads_of(Game& g);
// What they show, from device pixels to output pixels at `k` output pixels per device pixel.
AdOverlay ad_overlay(const HouseAds* ads, double k);

class Renderer {
public:
    Renderer(SDL_Renderer* r, std::filesystem::path assets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one whole frame of the game into the output (not presented).
    void draw(Game& g, const Fit& fit, const AdOverlay& ads = {});

    // The landscape hint beside the game: `text`'s lines ('#' between them), centred in its box.
    void draw_hint(const DisplayLayout& l, const std::string& text);

    // The open dialog's layout on the 480 x 640 screen (the same in every output).
    DialogLayout dialog_layout(Game& g);

    int images_loaded() const;
    size_t texts_cached() const { return texts_.size(); }

private:
    struct Image {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque: copied without blending when it can be
        bool failed = false;
        std::uint64_t used = 0;
    };
    struct Text {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int pad_x = 0, pad_y = 0;  // a stroked text's growth on each side
        std::uint64_t used = 0;
    };
    // A mapping from screen-area (or display) coordinates to output pixels, and the output
    // pixels a sprite pixel covers there, for the choice of the art's density (the views'
    // magnification left out: the magnifier shows the photos' own pixels).
    struct Xform {
        double ax = 0, ay = 0, kx = 1, ky = 1;
        double density = 1;
        double x(double v) const { return ax + v * kx; }
        double y(double v) const { return ay + v * ky; }
    };

    void draw_cmds(Game& g, const std::vector<DrawCmd>& cmds, const Xform& t);
    void draw_image(Game& g, const DrawCmd& c, const Xform& t);
    void draw_rect(const DrawCmd& c, const Xform& t);
    void draw_text(const DrawCmd& c, const Xform& t);
    void draw_dialog(Game& g, const Fit& fit);
    void draw_ads(Game& g, const Fit& fit, const AdOverlay& ads);
    // The screen's surround art around the screen, at its scale, mirrored copy by copy.
    void draw_backdrop(Game& g, const Fit& fit);
    void fill_rounded(double x, double y, double w, double h, double r, Colour c, double alpha);
    void clip(double x, double y, double w, double h);
    void set_colour(Colour c, std::uint8_t alpha);

    // Sprite `sprite`'s art at density k (its 1x art where that variant cannot be loaded).
    const Image* image(Game& g, int sprite, int k);
    TTF_Font* font(std::string_view name, int px);
    // `stroke` > 0: the glyphs thickened by that many pixels all round, the texture as much larger
    // on every side.
    const Text* text(std::string_view font_name, int px, int stroke, const std::string& s);
    void evict();

    SDL_Renderer* r_;
    std::filesystem::path assets_;
    std::uint64_t frame_ = 0;
    double clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 0, clip_y1_ = 0;  // the clip now, output pixels
    std::unordered_map<int, Image> images_;  // by sprite and density: sprite * 4 + density
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t used = 0;
    };
    std::map<int, Font> fonts_;  // by pixel size: one font file at several sizes
    bool font_failed_ = false;
    std::unordered_map<std::string, Text> texts_;
};

}  // namespace sl
