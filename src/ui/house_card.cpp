/*
 * Builds the interstitial card as a back-to-front list of draw commands. Three small helpers
 * append rectangles, sprites and centred text, and each drops what has nothing to show, so the
 * main sequence needs few checks of its own. The display's edges are first converted to screen
 * coordinates, because the bands reach beyond the fitted screen while the rest is placed on it.
 */
#include "ui/house_card.hpp"

#include <string>

#include "engine/sprites.hpp"
#include "ui/texts.hpp"

namespace sl {

namespace {

// The card art's colours at its top and bottom edges and its middle, for the bands beyond it.
constexpr Colour kTopBand = 0x2E2F44, kBottomBand = 0x0E1224, kSideBand = 0x151C34;
constexpr Colour kTitle = 0x2B2B2B, kPitch = 0x5A5A5A, kSampleText = 0xFFD37A;
constexpr double kDialogLineH = 29;  // the dialog font's line height, for centring on the button

}  // namespace

std::vector<DrawCmd> house_card_cmds(const HouseAds& ads, const SpriteTable& sprites, int idioma,
                                     const Fit& fit) {
    std::vector<DrawCmd> out;
    if (!ads.screen().card) return out;
    const HouseCardLayout& l = kHouseCard;
    const HouseAds::Promoted game = ads.card();

    // The display's edges in screen coordinates.
    const double x0 = fit.logical_x(0), x1 = fit.logical_x(fit.out_w);
    const double y0 = fit.logical_y(0), y1 = fit.logical_y(fit.out_h);
    const auto rect = [&](double x, double y, double w, double h, Colour c, double alpha) {
        // A display edge that coincides with the screen's gives a band of zero height, which is
        // dropped here.
        if (w <= 0 || h <= 0) return;
        DrawCmd d;
        d.type = DrawCmd::Type::Rect;
        d.x = x;
        d.y = y;
        d.w = w;
        d.h = h;
        d.tint = c;
        d.alpha = alpha;
        out.push_back(d);
    };
    const auto image = [&](const std::string& name, double x, double y, double scale) {
        const SpriteId id = sprites.find(name);
        if (id == kNoSprite) return;
        DrawCmd d;
        d.sprite = id;
        d.x = x;
        d.y = y;
        d.scale = scale;
        out.push_back(d);
    };
    const auto write = [&](const char* font, double x, double y, const std::string& s, Colour c) {
        if (s.empty()) return;
        DrawCmd d;
        d.type = DrawCmd::Type::Text;
        d.font = font;
        d.x = x;
        d.y = y;
        d.text = s;
        d.tint = c;
        d.align = Align::Center;
        out.push_back(d);
    };

    // The side colour fills the whole display first, then the other bands and the art cover its
    // middle. With y0 = -40 the top band starts at -40 and is 40 high, ending at the screen's top
    // edge.
    rect(x0, y0, x1 - x0, y1 - y0, kSideBand, 1);
    rect(0, y0, kScreenW, -y0, kTopBand, 1);
    rect(0, kScreenH, kScreenW, y1 - kScreenH, kBottomBand, 1);
    image("spr_ad_card", 0, 0, 1);
    // The icon is drawn from its centre, at the size the card is drawn for.
    const std::string icon =
        game.icon.empty() ? "spr_pub" + std::to_string(ads.screen().card_game) : game.icon;
    const SpriteId icon_id = sprites.find(icon);
    if (icon_id != kNoSprite && sprites.at(icon_id).w > 0) {
        const Sprite& s = sprites.at(icon_id);
        const double k = l.icon_size / s.w;
        // Shifts from the icon's centre to the sprite's origin: a sprite 100 wide with ox = 0 and
        // an icon_size of 200 gives k = 2, so x is icon_x - 100. k comes from the width alone,
        // which keeps the proportions of an icon that is not square.
        image(icon, l.icon_x - (s.w / 2.0 - s.ox) * k, l.icon_y - (s.h / 2.0 - s.oy) * k, k);
    }
    write("fnt_dialog", kScreenW / 2.0, l.title_y, game.title, kTitle);
    write("fnt_label", kScreenW / 2.0, l.pitch_y, game.pitch_in(idioma), kPitch);
    // Text is placed by its top: in a button 49 high the line starts 10 below the button's upper
    // edge.
    write("fnt_dialog", l.button.x + l.button.w / 2, l.button.y + (l.button.h - kDialogLineH) / 2,
          shown(text(Text::GetGame, idioma)), kWhite);
    if (ads.sample()) {
        rect(l.sample_x, l.sample_y, l.sample_w, l.sample_h, 0x000000, 0.55);
        write("fnt_small", l.sample_x + l.sample_w / 2, l.sample_y + 2, shown(text(Text::Sample, idioma)),
              kSampleText);
    }
    return out;
}

}  // namespace sl
