// The house-ads interstitial card as draw commands, the same on every backend: the card's art on
// the fitted screen, bands of its colours out to the display's edges, the promoted game's icon,
// name and pitch, the store button's word and, for the shipped sample settings, a "Sample" tag.
#pragma once

#include <vector>

#include "engine/draw.hpp"
#include "platform/house_ads.hpp"
#include "ui/screen_fit.hpp"

namespace sl {

class SpriteTable;

// Commands in screen coordinates (draw them through `fit`, unclipped); empty while no card shows.
std::vector<DrawCmd> house_card_cmds(const HouseAds& ads, const SpriteTable& sprites, int idioma,
                                     const Fit& fit);

}  // namespace sl
