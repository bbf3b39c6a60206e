// The advertising schedule, the rating prompt, the links and the promotion screen: what the
// screens ask of them, and (settings.hpp) the build settings they run on. Includes no screen.
// The folder's registration table is registration.cpp.
#pragma once

#include <string>

#include "promo/settings.hpp"

namespace sl {

class Game;
struct Registry;

void add_promo_kinds(Registry& r);
// banner_top, load_inter and load_inter2 (ads.cpp).
void add_ads(Registry& r);
// The buttons that lead out of the game (links.cpp).
void add_links(Registry& r);
// room_pub, the promotion screen (room_pub.cpp).
void add_room_pub(Registry& r);

// --- the play screen's level controller `info`

// Level start, first line: the interstitial pacing counter.
void ads_count_level_start(Game& g);
// Level start, the rest: renew a stale request, request, place the banner.
void ads_level_start(Game& g);
// At a level's end: is the interstitial path open (pacing reached and an interstitial ready)?
bool ads_interstitial_ready(Game& g);
// Before the win or lose panel: stop the end's sounds, show the interstitial, reset the counters.
void ads_show_interstitial(Game& g);
// At the win panel: count the win toward the rating prompt; true when the prompt is due.
bool review_count_win(Game& g);
// The rating prompt.
void review_prompt(Game& g);

// --- the main menu and the level select

// Takes the banner away: banner := 0 and remove it.
void ads_remove_banner(Game& g);

// The game's settings, read and checked once per game: the first call (banner_top's, on the
// first screen) throws for a missing or malformed key, as read_promo_settings does.
const PromoSettings& settings(const Game& g);

// --- links

// The share page's address with the message: the score, "+Score+playing+", the store page.
std::string share_url(const Game& g);

}  // namespace sl
