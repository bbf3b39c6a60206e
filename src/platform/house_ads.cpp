/*
 * Keeps two separate states, one for the interstitial and one for the banner, and moves them on
 * without a thread or a timer. A load becomes Loaded only when update() compares the clock with
 * its start, which happens inside request(), status() and show(). show() uses up the loaded card
 * and opens it, close() hides it, and screen() copies both states out for drawing. init() has to
 * come first: request() and banner_add() do nothing before it.
 */
#include "platform/house_ads.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace sl {

namespace {

// Banner sizes by size code, in banner pixels. Code 6 is the phone banner; the service knows no
// other, and treats any other code the same way.
constexpr int kBannerW = 320;
constexpr int kBannerH = 50;

}  // namespace

// Brings the settings into the range the methods count on: show() takes a remainder by games,
// which must not be 0.
HouseAds::HouseAds(Clock clock, Config config) : clock_(std::move(clock)), config_(std::move(config)) {
    if (config_.games < 1) config_.games = 1;
    if (config_.load_ms < 0) config_.load_ms = 0;
    // Written as a negation so that NaN, which is not greater than anything, also becomes 1.
    if (!(config_.density > 0)) config_.density = 1;
}

void HouseAds::init(std::string_view interstitial_unit) {
    // Initialising again (a restart of the game) keeps what is loaded.
    initialised_ = true;
    unit_ = std::string(interstitial_unit);
}

void HouseAds::update() {
    if (load_ == Load::Loading && clock_() - load_started_ >= config_.load_ms) load_ = Load::Loaded;
}

void HouseAds::request() {
    if (!initialised_) return;  // no unit to load for
    update();
    if (load_ != Load::Idle) return;  // one load at a time; a loaded card waits to be shown
    load_ = Load::Loading;
    load_started_ = clock_();
}

std::string HouseAds::status() {
    update();
    return load_ == Load::Loaded ? "Ready" : "Not Ready";
}

void HouseAds::show() {
    update();
    if (load_ != Load::Loaded) return;
    load_ = Load::Idle;
    card_ = true;
    // Counts from 1 and wraps: with 6 games the first six cards are 1 to 6, and the seventh, at
    // shown_ 6, is 1 again.
    card_game_ = shown_ % config_.games + 1;
    ++shown_;
}

void HouseAds::close() {
    card_ = false;
}

void HouseAds::banner_add(std::string_view unit, int /*size_code*/) {
    if (!initialised_) return;
    // Adding while one is shown replaces its content in place.
    if (!banner_) bx_ = by_ = 0;
    banner_ = true;
    banner_unit_ = std::string(unit);
    bw_ = static_cast<int>(std::lround(kBannerW * config_.density));
    bh_ = static_cast<int>(std::lround(kBannerH * config_.density));
}

int HouseAds::banner_w() {
    return banner_ ? bw_ : 0;
}

int HouseAds::banner_h() {
    return banner_ ? bh_ : 0;
}

void HouseAds::banner_move(int x, int y) {
    bx_ = x;
    by_ = y;
}

void HouseAds::banner_remove() {
    banner_ = false;
}

int HouseAds::strip_w() const {
    return static_cast<int>(std::lround(kBannerW * config_.density));
}

int HouseAds::strip_h() const {
    return static_cast<int>(std::lround(kBannerH * config_.density));
}

// On a 1080 x 1920 display at density 3 the 960 x 150 strip goes to (60, 1770).
void HouseAds::anchor_banner(int display_w, int display_h) {
    if (!banner_) return;
    bx_ = display_w / 2 - bw_ / 2;
    by_ = display_h - bh_;
}

HouseAds::Screen HouseAds::screen() const {
    Screen s;
    s.banner = banner_;
    if (banner_) {
        s.banner_x = bx_;
        s.banner_y = by_;
        s.banner_w = bw_;
        s.banner_h = bh_;
    }
    s.card = card_;
    s.card_game = card_ ? card_game_ : 0;
    return s;
}

HouseAds::Tap HouseAds::card_tap(double x, double y) {
    if (kHouseCard.close.contains(x, y)) return Tap::Close;
    if (kHouseCard.button.contains(x, y)) return Tap::Open;
    return Tap::Nothing;
}

// card_game_ counts from 1 and the list from 0; a rotation longer than the list gives empty
// fields.
HouseAds::Promoted HouseAds::card() const {
    if (!card_ || card_game_ < 1 || static_cast<size_t>(card_game_) > config_.promoted.size()) return {};
    return config_.promoted[static_cast<size_t>(card_game_ - 1)];
}

HouseAds::Config house_ads_config(const std::map<std::string, std::string>& settings) {
    HouseAds::Config c;
    const auto get = [&](const std::string& key) {
        auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    };
    for (int n = 1; n <= c.games; ++n) {
        const std::string k = "pub" + std::to_string(n);
        const std::string id = get(k + "_id");
        HouseAds::Promoted game{
            get(k + "_title"), {}, get(k + "_icon"), id.empty() ? std::string() : get("store_page") + id};
        for (size_t lang = 0; lang < game.pitch.size(); ++lang)
            game.pitch[lang] = get(k + "_pitch" + HouseAds::kPitchSuffix[lang]);
        // Added even when its settings are missing, so that game n stays at index n - 1, where
        // card() looks for it.
        c.promoted.push_back(std::move(game));
    }
    c.sample = get("sample") == "1";
    if (auto it = settings.find("ad_load_ms"); it != settings.end()) {
        long long v = 0;
        const std::string& s = it->second;
        // The whole value must be a number: "5000" is taken, while "5000ms" stops at the m and
        // keeps the default.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc{} && p == s.data() + s.size() && v >= 0) c.load_ms = v;
    }
    return c;
}

}  // namespace sl
