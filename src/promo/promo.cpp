// Stand-ins until the advertising schedule and rating prompt are built: no interstitial path.
#include "promo/promo.hpp"

#include "game/game.hpp"

namespace sl {

void ads_count_level_start(Game&) {}
void ads_level_start(Game&) {}
bool ads_interstitial_ready(Game&) {
    return false;
}
void ads_show_interstitial(Game&, Entity& info, int then_timer) {
    info.timer[static_cast<size_t>(then_timer)] = seconds(0.3);
}
void review_count_win(Game&, Entity&) {}
void review_prompt(Game&) {}

}  // namespace sl

namespace sl {

void ads_remove_banner(Game& g) {
    g.s.banner = 0;
    g.pf.ads.banner_remove();
}

}  // namespace sl
