// Our own house-ads service: the banner is a strip that promotes our other games, the interstitial
// a full-screen card for one of them. Loading is simulated: an interstitial requested now is
// "Ready" load_ms milliseconds later by the clock it is given (wall time on a device, frames in
// headless runs), "Not Ready" before and again after it has been shown.
//
// The service draws nothing itself; a backend asks screen() each frame and draws the banner strip
// and the card. While the card shows, a backend holds the game's frames (as a phone does while
// an interstitial covers the app) and calls close() when the player dismisses the card.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.hpp"

namespace sl {

// Where the parts of the interstitial card go on the 480 x 640 screen (the card art is drawn
// for these places). The rest of the display around the screen is filled with the card's colour.
struct HouseCardLayout {
    struct Box {
        double x, y, w, h;
        bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    Box close{400, 70, 56, 56};     // the close button (x), drawn at (428, 98)
    Box button{120, 460, 240, 60};  // the button that opens the game's store page
    double icon_x = 240, icon_y = 235, icon_size = 168;
    double title_y = 368, pitch_y = 404;  // tops of the centred name and one-line pitch
    double sample_x = 76, sample_y = 120, sample_w = 90, sample_h = 22;  // the "Sample" tag
};
inline constexpr HouseCardLayout kHouseCard{};

class HouseAds : public Ads {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds, never going back

    // One game the cards promote.
    struct Promoted {
        std::string title;
        // One line in each language of `idioma` (0 English ... 5 Chinese), from the settings'
        // pubN_pitch and pubN_pitch_es ... pubN_pitch_zh; a language without its own line shows
        // the first.
        std::array<std::string, 6> pitch;
        std::string icon;  // sprite name
        std::string url;   // its store page
        const std::string& pitch_in(int idioma) const {
            const bool own = idioma > 0 && idioma < 6 && !pitch[static_cast<size_t>(idioma)].empty();
            return pitch[own ? static_cast<size_t>(idioma) : 0];
        }
    };
    // The settings keys' endings for the pitch in each language.
    static constexpr std::array<const char*, 6> kPitchSuffix = {"", "_es", "_pt", "_de", "_ru", "_zh"};

    struct Config {
        std::int64_t load_ms = 3000;     // from a request to "Ready"
        int games = 6;                   // the cards rotate over this many other games
        double density = 1;              // device pixels per banner pixel
        std::vector<Promoted> promoted;  // games 1..n of the rotation, as far as the settings name them
        bool sample = false;             // the settings hold the shipped examples: the card says so
    };

    // What a tap on the card at (x, y) of the 480 x 640 screen does. Only its two buttons take a
    // tap; the back key closes it too.
    enum class Tap { Nothing, Close, Open };
    static Tap card_tap(double x, double y);

    // What a backend draws over the game, in device pixels.
    struct Screen {
        bool banner = false;
        int banner_x = 0, banner_y = 0, banner_w = 0, banner_h = 0;
        bool card = false;
        int card_game = 0;  // 1..games: the other game the card promotes
    };

    HouseAds(Clock clock, Config config);

    void init(std::string_view interstitial_unit) override;
    void request() override;
    std::string status() override;
    void show() override;
    void close();  // the player dismissed the card

    void banner_add(std::string_view unit, int size_code) override;
    int banner_w() override;
    int banner_h() override;
    void banner_move(int x, int y) override;
    void banner_remove() override;

    Screen screen() const;
    // The banner's height in device pixels, shown or not (a backend keeps room for it).
    int strip_h() const;
    int strip_w() const;  // its width, likewise
    // The display changed size: a shown banner goes back to the middle of its bottom edge, where
    // the game places it.
    void anchor_banner(int display_w, int display_h);
    // The game the open card promotes (empty fields for a game the settings do not describe).
    Promoted card() const;
    bool sample() const { return config_.sample; }
    const std::string& interstitial_unit() const { return unit_; }
    const std::string& banner_unit() const { return banner_unit_; }
    bool initialised() const { return initialised_; }

private:
    enum class Load { Idle, Loading, Loaded };
    void update();

    Clock clock_;
    Config config_;
    bool initialised_ = false;
    std::string unit_;
    Load load_ = Load::Idle;
    std::int64_t load_started_ = 0;
    int shown_ = 0;  // cards shown so far, for the rotation
    bool card_ = false;
    int card_game_ = 0;
    bool banner_ = false;
    std::string banner_unit_;
    int bw_ = 0, bh_ = 0, bx_ = 0, by_ = 0;
};

// The service's settings from the build settings (lenient: a missing or malformed value keeps its
// default; the game checks the settings itself at start).
HouseAds::Config house_ads_config(const std::map<std::string, std::string>& settings);

}  // namespace sl
