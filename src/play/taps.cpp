// Tap resolution: a release over a difference spot finds it, a release over a photo elsewhere is
// a miss. The spots are served before the miss zones beneath them, and the shared tap state
// `click` (Tap in rules.hpp) tells the zones what the spots made of the release. A release after
// a drag beyond the slop is no tap either; spots and zones leave it alone.
#include "game/game.hpp"
#include "game/save.hpp"
#include "play/play.hpp"

namespace sl {

void mark_found(Game& g, Entity& spot) {
    const PlayIds& ids = play_ids(g);
    g.change_kind(spot, ids.found_mark);
    spot.sprite = ids.found_art;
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
    // One step on: Idle becomes Found, NotATap becomes SpotUnderNonTap; a second spot under the
    // same release finds nothing more.
    g.s.click += 1;
    if (g.s.click != Tap::Found) return;
    const PlayIds& ids = play_ids(g);
    if (Entity* twin = g.first(Lower ? ids.upper[K - 1] : ids.lower[K - 1])) mark_found(g, *twin);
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
            g.score += kPointsFind.amount;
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
    if (c >= Tap::Found && c <= Tap::SpotUnderNonTap) {
        g.s.click = Tap::Idle;  // a find, or not a tap
        return;
    }
    if (c != Tap::Idle) return;
    if (g.s.sonido == 1) g.pf.audio.play("sound_error", false);
    g.lives -= 1;
    const double x = g.pointer().x;
    const double y = g.pointer().y;
    g.create("miss_mark", x, y);
    g.create("miss_mark", x, Upper ? y + kLowerPhoto : y - kLowerPhoto);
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
    // A spot's art is its hit area only: it must not give the difference away.
    r.kind(upper_spot(K), "spr_spot").with(Event::Release, find<K, false>).visible = false;
    r.kind(lower_spot(K), "spr_spot").with(Event::Release, find<K, true>).visible = false;
}

// Score popups move the score by a fixed step per frame, then store it.
template <Points P>
void add_popup(Registry& r, const char* name) {
    auto& k = r.kind(name)
                  .with(Event::Create,
                        [](Game&, Entity& e) {
                            constexpr int steps = P.amount / P.step;
                            static_assert(steps * P.step == P.amount, "an amount is a whole number of steps");
                            e.num(field::steps) = steps;
                        })
                  .with(Event::Step, [](Game& g, Entity& e) {
                      double& left = e.num(field::steps);
                      if (left > 0) {
                          g.score += P.step;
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
        if (found_marks(g) == 2 * kDifferences) {
            g.s.click = Tap::WinPending;
            g.destroy(e);
        }
    });
    add_popup<kPointsFind>(r, "score1");
    add_popup<kPointsMiss>(r, "score2");
    add_popup<kPointsHint>(r, "score3");
    add_popup<kPointsWin>(r, "score4");
    add_popup<kPointsLoss>(r, "score5");
}

}  // namespace sl
