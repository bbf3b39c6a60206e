// Tap resolution: a release over a difference spot finds it, a release over a photo elsewhere is
// a miss. The spots are served before the miss zones beneath them, and the shared tap state
// `click` tells the zones what the spots made of the release:
//   0 idle, 1 found in this release, 2 not a tap (long press, credit button), 3 spot under a
//   non-tap, 5 win pending.
// A release after a drag beyond the slop is no tap either; spots and zones leave it alone.
#include "game/game.hpp"
#include "game/save.hpp"
#include "play/play.hpp"

namespace sl {

void mark_found(Game& g, Entity& spot) {
    static const KindId marker = g.kind("found_mark");
    static const SpriteId art = g.sprite("spr_found");
    g.change_kind(spot, marker);
    spot.sprite = art;
    spot.visible = true;
}

namespace {

// A release that ends a drag (the pointer strayed beyond the slop) is neither find nor miss.
bool no_tap(Game& g) {
    return g.lives <= 0 || g.pointer().dragged;
}

template <int K, bool Lower>
void find(Game& g, Entity& e) {
    if (no_tap(g)) return;
    g.s.click += 1;
    if (g.s.click != 1) return;  // already found in this release, or not a tap
    if (Entity* twin = g.first(Lower ? upper_spot(K) : lower_spot(K))) mark_found(g, *twin);
    mark_found(g, e);
    g.s.review += 1;
    g.s.inter += 1;
    if (g.s.sonido == 1) g.pf.audio.play("sound_correct2", false);
    if (g.s.nivel_of(g.s.level) == 1) {
        g.s.ok += 1;
        g.s.grid.set(g.s.row(), K - 1, 1);
        g.s.grid.add(g.s.row(), Grid::kCount, 1);
        // Difference 1 found by its lower copy shows the whole +100 at once.
        if (K == 1 && Lower) {
            g.score += 100;
        } else {
            g.create("score1", 0, 0);
        }
    }
    save_keys(g, {"objetos", "ok", "review", "marcador"});
}

template <bool Upper>
void miss(Game& g, Entity&) {
    if (no_tap(g)) return;
    const int c = g.s.click;
    if (c >= 1 && c <= 3) {
        g.s.click = 0;  // a find, or not a tap
        return;
    }
    if (c != 0) return;
    if (g.s.sonido == 1) g.pf.audio.play("sound_error", false);
    g.lives -= 1;
    const double x = g.pointer().x;
    const double y = g.pointer().y;
    g.create("miss_mark", x, y);
    g.create("miss_mark", x, Upper ? y + 244 : y - 244);
    g.s.grid.add(g.s.row(), Grid::kMisses, 1);
    g.s.inter += 1;
    if (g.s.vibrar == 1) g.pf.vibration.vibrate(45);
    if (g.s.nivel_of(g.s.level) == 1) {
        g.s.no += 1;
        g.create("score2", 0, 0);
    }
    save_keys(g, {"objetos", "no", "marcador"});
}

template <int K>
void add_spot_pair(Registry& r) {
    static const char* upper[] = {"", "true1", "true2", "true3", "true4", "true5"};
    static const char* lower[] = {"", "true11", "true22", "true33", "true44", "true55"};
    // A spot's art is its hit area only: it must not give the difference away.
    r.kind(upper[K], "spr_spot").with(Event::Release, find<K, false>).visible = false;
    r.kind(lower[K], "spr_spot").with(Event::Release, find<K, true>).visible = false;
}

// Score popups move the score by a fixed step per frame, then store it.
template <int Total, int Step>
void add_popup(Registry& r, const char* name) {
    auto& k = r.kind(name)
                  .with(Event::Create, [](Game&, Entity& e) { e.num("steps") = Total / Step; })
                  .with(Event::Step, [](Game& g, Entity& e) {
                      double& left = e.num("steps");
                      if (left > 0) {
                          g.score += Step;
                          left -= 1;
                      } else {
                          save_keys(g, {"marcador"});
                          g.destroy(e);
                      }
                  });
    // A popup finishes its amount even when the player leaves the play screen.
    k.persistent = true;
}

}  // namespace

void add_taps(Registry& r) {
    add_spot_pair<1>(r);
    add_spot_pair<2>(r);
    add_spot_pair<3>(r);
    add_spot_pair<4>(r);
    add_spot_pair<5>(r);
    r.kind("false1", "spr_zone").with(Event::Release, miss<true>).visible = false;
    r.kind("false2", "spr_zone").with(Event::Release, miss<false>).visible = false;
    r.kind("found_mark", "spr_found").layer = -5;
    r.kind("miss_mark", "spr_miss")
        .with(Event::Create, [](Game&, Entity& e) { e.timer[0] = seconds(2); })
        .with(Event::Timer0, [](Game& g, Entity& e) { g.destroy(e); })
        .layer = -5;
    r.kind("winglobal").with(Event::Step, [](Game& g, Entity& e) {
        if (found_marks(g) == 10) {
            g.s.click = 5;
            g.destroy(e);
        }
    });
    add_popup<100, 4>(r, "score1");
    add_popup<-27, -3>(r, "score2");
    add_popup<-40, -4>(r, "score3");
    add_popup<200, 8>(r, "score4");
    add_popup<-100, -4>(r, "score5");
}

}  // namespace sl
