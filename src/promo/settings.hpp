// The build settings of advertising and links (assets/settings.txt), read and checked. A missing
// or malformed key is an error at start, naming the key.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace sl {

struct Content;
class SpriteTable;

struct OtherGame {
    std::string id;     // store identifier
    std::string title;  // drawn under its icon
    std::string icon;   // sprite name
    std::string pitch;  // one line for the house card; may be empty
};

struct PromoSettings {
    std::string interstitial_unit;
    std::string banner_unit;
    int banner_size = 6;
    long long load_ms = 0;
    std::string store_page;  // ends with "id=": a store identifier completes it
    std::string store_id;    // the game's own
    std::array<OtherGame, 6> games;
    std::string social_page;
    std::string share_page;  // ends with "text=": the message completes it
    bool sample = false;     // the shipped example entries: shown marked as examples

    std::string store_url(std::string_view id) const { return store_page + std::string(id); }
    std::string own_store_url() const { return store_url(store_id); }
    // Store page of other game n (1-6).
    std::string game_url(int n) const { return store_url(games[static_cast<size_t>(n - 1)].id); }
};

// Throws std::runtime_error "settings.txt: KEY: ..." for a missing or malformed key. With a sprite
// table, the icons must name sprites in it.
PromoSettings read_promo_settings(const std::map<std::string, std::string>& settings,
                                  const SpriteTable* sprites = nullptr);

// The game's settings, checked (icons included).
PromoSettings promo_settings(const Content& c);
// Checks the game's settings; throws as read_promo_settings does. (The game itself checks them at
// its first screen, when banner_top starts the advertising service: see settings(const Game&).)
void validate_settings(const Content& c);

}  // namespace sl
