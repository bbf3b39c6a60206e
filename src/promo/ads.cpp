// The advertising schedule. `banner_top` initialises the service once at start; `load_inter` and
// `load_inter2` ask for an interstitial every 10 seconds until one is ready; the level controller
// paces requests and shows by the counters inter5, addload and addload2, and places the banner.
#include "game/game.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"

namespace sl {

namespace {

// The sounds of a level's end, stopped before an interstitial covers the screen.
constexpr const char* kEndSounds[] = {"sound_victory2", "sound_lose2"};

void start_service(Game& g, Entity&) {
    // The first handler of the game to read the settings: a missing or malformed key stops the
    // start here, with its name.
    const PromoSettings& p = settings(g);
    g.pf.ads.init(p.interstitial_unit);
}

void request_loop_step(Game& g, Entity& e) {
    if (g.s.inter >= 18 && e.timer[0] < 0) {
        g.pf.ads.request();
        e.timer[0] = seconds(10);
    }
}

void request_loop_check(Game& g, Entity& e) {
    if (g.pf.ads.status() != "Ready") g.create("load_inter", e.x, e.y);
    g.destroy(e);
}

}  // namespace

void ads_count_level_start(Game& g) {
    g.s.inter5 += 5;
}

void ads_level_start(Game& g) {
    Ads& ads = g.pf.ads;
    if (g.s.addload == 1 && ads.status() == "Not Ready") g.s.addload2 += 1;
    if (g.s.addload2 > 2) {  // three starts found the request unanswered: renew it
        g.s.addload = 0;
        g.s.addload2 = 0;
    }
    if (g.s.inter5 >= 20 && g.s.addload == 0) {
        ads.request();
        g.s.addload = 1;
    }
    if (g.s.banner == 0) {
        const PromoSettings& p = settings(g);
        ads.banner_add(p.banner_unit, p.banner_size);
        // Centred on the bottom edge of the device's display.
        const int x = g.pf.device.display_w() / 2 - ads.banner_w() / 2;
        const int y = g.pf.device.display_h() - ads.banner_h();
        ads.banner_move(x, y);
        g.s.banner = 1;
    }
}

bool ads_interstitial_ready(Game& g) {
    return g.s.inter5 >= 20 && g.pf.ads.status() == "Ready";
}

void ads_show_interstitial(Game& g) {
    for (const char* s : kEndSounds) {
        if (g.pf.audio.playing(s)) g.pf.audio.stop(s);
    }
    g.pf.ads.show();
    g.s.addload = 0;
    g.s.addload2 = 0;
    g.s.inter5 = 0;
}

void ads_remove_banner(Game& g) {
    g.s.banner = 0;
    g.pf.ads.banner_remove();
}

void add_ads(Registry& r) {
    // On the first screen, before the request loop; they outlive every change of screen. (Each
    // kind is finished before the next is declared: declaring one may move the others.)
    auto hidden_persistent = [](KindSpec& k) {
        k.persistent = true;
        k.visible = false;
    };
    hidden_persistent(r.kind("banner_top").with(Event::Create, start_service));
    hidden_persistent(
        r.kind("load_inter").with(Event::Step, request_loop_step).with(Event::Timer0, [](Game& g, Entity& e) {
            g.create("load_inter2", e.x, e.y);
            g.destroy(e);
        }));
    hidden_persistent(r.kind("load_inter2").with(Event::Create, request_loop_check));
}

}  // namespace sl
