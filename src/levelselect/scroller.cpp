// The scroller and the entities fixed on the screen. The scroller drags the main view so that
// the grabbed point of the area stays under the finger, and marks a press held 0.2 seconds as
// a drag, whose release chooses nothing.
#include <algorithm>

#include "levelselect/levelselect.hpp"

namespace sl {

namespace {

void scroller_create(Game& g, Entity& e) {
    g.s.mouse = kMouseReady;
    e.num(field::px) = g.pointer().x;
    e.num(field::py) = g.pointer().y;
}

// A press: the grabbed point and the drag timer, armed before the frame's releases so that a
// release always stops it.
void scroller_press(Game& g, Entity& e) {
    e.num(field::px) = g.pointer().x;
    e.num(field::py) = g.pointer().y;
    e.timer[0] = seconds(0.2);
}

void scroller_step(Game& g, Entity& e) {
    const Pointer& p = g.pointer();
    if (!p.held) return;
    Rect& view = g.views.main().region;
    const double max_x = std::max(0.0, g.screen().width - view.w);
    const double max_y = std::max(0.0, g.screen().height - view.h);
    view.x = std::clamp(e.num(field::px) - p.dx, 0.0, max_x);
    view.y = std::clamp(e.num(field::py) - p.dy, 0.0, max_y);
}

// Served after the releases over the thumbnails, frames and bars, which see the state as the
// press and the drag timer left it.
void scroller_release_any(Game& g, Entity& e) {
    g.s.mouse = kMouseReady;
    e.timer[0] = -1;
}

// Fixed entities remember their place on the screen and take it again at the end of every
// frame, after the scroller has moved the view.
void fixed_create(Game&, Entity& e) {
    e.num(field::sx) = e.x;
    e.num(field::sy) = e.y;
}

void fixed_follow(Game& g, Entity& e) {
    e.x = g.views.main().region.x + e.num(field::sx);
    e.y = g.views.main().region.y + e.num(field::sy);
}

// The bottom bar carries the way back to the main menu at its left end, drawn over the bar.
constexpr double kExitDx = -180, kExitDy = -32;

void bottom_bar_follow(Game& g, Entity& e) {
    fixed_follow(g, e);
    const KindId exit = g.kinds().find("exit_button");
    if (exit == kNoKind) return;
    for (Entity* x : g.all(exit)) {
        x->x = e.x + kExitDx;
        x->y = e.y + kExitDy;
        x->layer = std::min(x->layer, e.layer - 1);
    }
}

// A tap that begins or ends on a bar chooses nothing. The state is ready again a frame after
// the release, unless a level has been chosen (the choice removed the scroller): the first
// choice stands until the level opens.
void bar_press(Game& g, Entity&) {
    g.s.mouse = kMouseBlocked;
}

void bar_release(Game& g, Entity& e) {
    g.s.mouse = kMouseBlocked;
    e.timer[0] = 1;
}

void bar_timer(Game& g, Entity&) {
    if (g.count("view") > 0) g.s.mouse = kMouseReady;
}

}  // namespace

void add_scroller(Registry& r) {
    KindSpec& view = r.kind("view")
                         .with(Event::Create, scroller_create)
                         .with(Event::PressAny, scroller_press)
                         .with(Event::Step, scroller_step)
                         .with(Event::Timer0, [](Game& g, Entity&) { g.s.mouse = kMouseBlocked; })
                         .with(Event::ReleaseAny, scroller_release_any);
    view.visible = false;

    r.kind("level_back", "spr_ls_back")
        .with(Event::Create, fixed_create)
        .with(Event::EndStep, fixed_follow)
        .with(Event::Press, bar_press)
        .with(Event::Release, bar_release)
        .with(Event::Timer0, bar_timer)
        .layer = -20;
    r.kind("level_bot", "spr_ls_bot")
        .with(Event::Create, fixed_create)
        .with(Event::ScreenStart, bottom_bar_follow)
        .with(Event::EndStep, bottom_bar_follow)
        .with(Event::Press, bar_press)
        .with(Event::Release, bar_release)
        .with(Event::Timer0, bar_timer)
        .layer = -20;
    r.kind("level_top", "spr_ls_top")
        .with(Event::Create, fixed_create)
        .with(Event::EndStep, fixed_follow)
        .layer = -19;
    // The backdrop behind the whole list.
    r.kind("level_cartel", "spr_ls_cartel")
        .with(Event::Create, fixed_create)
        .with(Event::EndStep, fixed_follow)
        .layer = 100;
}

}  // namespace sl
