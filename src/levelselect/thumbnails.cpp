// The thumbnails and their frames: choosing a level, and the replay of a completed one.
#include <string>

#include "levelselect/levelselect.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

void found_flags_and_misses_cleared(Game& g, int n) {
    for (int c = Grid::kFound0; c < Grid::kFound0 + 5; ++c) g.s.grid.set(n - 1, c, 0);
    g.s.grid.set(n - 1, Grid::kMisses, 0);
}

void thumbnail_create(Game& g, Entity& e) {
    // "mini07" plays level 7.
    e.num(field::level) = std::stoi(g.kind_name(e.kind).substr(4));
}

void thumbnail_release(Game& g, Entity& e) {
    // A flick beyond the slop scrolls and chooses nothing, however quick.
    if (g.s.mouse != kMouseReady || g.pointer().dragged) return;
    const int n = static_cast<int>(e.num(field::level));
    // The first ten always sound; what is heard rests on the sound's gain and the volume.
    if (n <= 10) g.pf.audio.play("sound_button", false);
    g.s.level = n;
    if (g.s.grid.get(n - 1, Grid::kCount) < 5) {
        e.timer[0] = seconds(0.6);
        // Without the scroller the view stays put and no release makes the state ready again.
        for (Entity* v : g.all("view")) g.destroy(*v);
        g.s.mouse = kMouseChosen;
        const Rect& view = g.views.main().region;
        g.create("trans2", view.x, view.y);
        e.layer = -51;
        return;
    }
    g.ask(question_text(Question::Replay, g.s.idioma), [n](Runtime& rt, bool yes) {
        if (!yes) return;
        Game& gm = game(rt);
        // The found count, the hints used and the completion stay: the replay changes no score.
        found_flags_and_misses_cleared(gm, n);
        gm.go_to("room_level");
    });
}

// Served right after the thumbnails: the frame under a just-chosen thumbnail marks the choice
// and blocks every further one.
void frame_release(Game& g, Entity& e) {
    if (g.s.mouse != kMouseChosen || g.s.grid.get(g.s.row(), Grid::kCount) >= 5) return;
    e.tint = 0x0000FF;
    e.layer = -51;
    g.s.mouse = kMouseBlocked;
}

}  // namespace

void add_thumbnails(Registry& r) {
    for (int n = 1; n <= 50; ++n) {
        const std::string num = (n < 10 ? "0" : "") + std::to_string(n);
        KindSpec& k = r.kind("mini" + num, "spr_mini" + num)
                          .with(Event::Create, thumbnail_create)
                          .with(Event::Release, thumbnail_release)
                          .with(Event::Timer0, [](Game& g, Entity&) { g.go_to("room_level"); });
        k.layer = 10;
    }
    r.kind("recuadro", "spr_frame").with(Event::Release, frame_release).layer = 9;
    r.kind("lvlcompleted", "spr_tick").layer = 8;
    r.kind("test").visible = false;
}

}  // namespace sl
