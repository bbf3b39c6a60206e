// Art drawn for denser screens. The interface art ships at 1x and as variants at 2x and 3x
// (assets/densities.tsv lists them; ui/x@2x.png is ui/x.png at twice the pixels). The sprite
// table keeps its 1x sizes: a variant is the same sprite with more pixels, drawn over the same
// box. Both backends choose the variant here, from how many output pixels a sprite pixel covers.
#pragma once

#include <string>
#include <string_view>

namespace sl {

inline constexpr int kMostDensity = 3;  // the densest variant the art tool draws
// Magnification of a variant still taken rather than the next denser one: a 1x picture on a
// screen 1.1 times larger keeps its look; beyond that it starts to soften.
inline constexpr double kDensitySlack = 1.1;

// A set of densities as a bit mask: bit k for density k (bit 1, the 1x art, always there).
inline constexpr unsigned density_bit(int k) {
    return 1U << k;
}
inline constexpr unsigned kOnly1x = density_bit(1);

// The density to draw at when one sprite pixel covers `need` output pixels, among `have`, at
// most `most`: the least dense variant that is drawn magnified by no more than kDensitySlack,
// else the densest there is. 1 when nothing else is there.
inline int pick_density(double need, unsigned have, int most = kMostDensity) {
    have |= kOnly1x;
    int best = 1;
    for (int k = 1; k <= most && k <= kMostDensity; ++k) {
        if (!(have & density_bit(k))) continue;
        best = k;
        if (k * kDensitySlack >= need) break;
    }
    return best;
}

// The file of density k's variant: "ui/x.png" at 2 is "ui/x@2x.png"; at 1 the file itself.
inline std::string density_file(std::string_view file, int k) {
    if (k <= 1) return std::string(file);
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    const size_t at =
        dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? file.size() : dot;
    std::string out(file.substr(0, at));
    out += '@';
    out += std::to_string(k);
    out += 'x';
    out += file.substr(at);
    return out;
}

}  // namespace sl
