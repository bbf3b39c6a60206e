// The magnifier: its button, the two magnified views of the photos and the drag panner.
//
// While the magnifier is on, views 1 and 2 show a 240 x 118 region of each photo at double size
// in the photo's own 480 x 236 frame; the pointer is mapped through the view under it, so taps
// act on the photo point shown under the finger. The panner moves both regions together, so
// that the photo point under the finger stays there, and marks a press held 0.2 seconds as a
// drag (Tap::NotATap) so its release is neither find nor miss.
#include <algorithm>

#include "game/game.hpp"
#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr double kBox = 31;  // half size of the button's hit box

// The photo geometry of rules.hpp, under the magnifier's own names (the dump shows them).
constexpr int kOffsetX = kPhotoX, kOffsetY = kPhotoTop, kSepY = kPhotoGap;
constexpr int kGrado = 2;  // magnification
constexpr double kRegionW = static_cast<double>(kPhotoW) / kGrado;
constexpr double kRegionH = static_cast<double>(kPhotoH) / kGrado;
constexpr double kUpperY = kOffsetY, kLowerY = kOffsetY + kLowerPhoto;
constexpr double kMaxX = kScreenW - kRegionW;
constexpr double kPanLimitY = kLowerY + kPhotoH;  // the lower photo's bottom edge: pans above it

void magnifier_on(Game& g, Entity& button) {
    g.s.zoom = 1;
    g.s.back = 1;
    g.create("barra", 240, 4);
    g.create("barra", 240, 248);
    for (Entity* e : g.all("inf")) g.destroy(*e);
    button.sprite = g.sprite("spr_zoomout");
}

void magnifier_off(Game& g, Entity& button) {
    g.s.zoom = 0;
    g.s.back = 0;
    g.create("inf", 448, 0);
    button.sprite = g.sprite("spr_zoomin");
    for (Entity* e : g.all("barra")) g.destroy(*e);
}

// The views' first setup: hidden, each region at the top-left corner of its photo.
void setup_views(Game& g, Entity&) {
    g.s.offsetX = kOffsetX;
    g.s.offsetY = kOffsetY;
    g.s.sepY = kSepY;
    g.s.w = kPhotoW;
    g.s.h = kPhotoH;
    View& upper = g.views.v[1];
    View& lower = g.views.v[2];
    upper.visible = false;
    upper.region = {kOffsetX, kUpperY, kRegionW, kRegionH};
    upper.port = {kOffsetX, kUpperY, kPhotoW, kPhotoH};
    lower.visible = false;
    lower.region = {kOffsetX, kLowerY, kRegionW, kRegionH};
    lower.port = {kOffsetX, kLowerY, kPhotoW, kPhotoH};
}

// Every frame: the magnified views are shown exactly while the button's view flag is set.
void show_views(Game& g, Entity&) {
    const Entity* button = g.first(play_ids(g).botonLupa);
    const bool on = button && button->num(field::zoom) == 1;
    g.views.enabled = on;
    g.views.v[1].visible = on;
    g.views.v[2].visible = on;
}

// A press: the drag's reference point, and the timer that makes a press held 0.2 s a drag.
// Armed here, before the releases of the frame, so a release always stops it.
void pan_press(Game& g, Entity& e) {
    e.num(field::drag_x) = g.pointer().dx;
    e.num(field::drag_y) = g.pointer().dy;
    e.timer[0] = seconds(0.2);
}

// The regions move by the finger's move on the display divided by the magnification, so the
// point of the photo under the finger stays under it.
void pan(Game& g, Entity& e) {
    const Pointer& p = g.pointer();
    if (p.y <= kPanLimitY && p.held) {
        const double dx = (e.num(field::drag_x) - p.dx) / kGrado;
        const double dy = (e.num(field::drag_y) - p.dy) / kGrado;
        e.num(field::drag_x) = p.dx;
        e.num(field::drag_y) = p.dy;
        Rect& upper = g.views.v[1].region;
        Rect& lower = g.views.v[2].region;
        upper.x = std::clamp(upper.x + dx, 0.0, kMaxX);
        lower.x = std::clamp(lower.x + dx, 0.0, kMaxX);
        upper.y = std::clamp(upper.y + dy, kUpperY, kUpperY + kPhotoH - kRegionH);
        lower.y = std::clamp(lower.y + dy, kLowerY, kLowerY + kPhotoH - kRegionH);
    }
}

}  // namespace

void magnifier_hide_views(Game& g) {
    for (Entity* e : g.all(play_ids(g).botonLupa)) e->num(field::zoom) = 0;
}

void add_magnifier(Registry& r) {
    r.kind("botonLupa", "spr_zoomin")
        .with(Event::Create,
              [](Game& g, Entity& e) {
                  e.num(field::go) = 0;
                  e.num(field::zoom) = 0;
                  g.s.zoom = 0;
              })
        .with(Event::Press,
              [](Game& g, Entity& e) {
                  if (level_running(g)) button_press(g, e, kBox, kBox);
              })
        .with(Event::Leave,
              [](Game& g, Entity& e) {
                  if (level_running(g)) button_leave(g, e);
              })
        .with(Event::Release,
              [](Game& g, Entity& e) {
                  if (!level_running(g) || !button_release(g, e, kBox, kBox)) return;
                  e.num(field::go) = 0;
                  e.num(field::zoom) = e.num(field::zoom) == 1 ? 0 : 1;
                  if (g.s.zoom == 1) {
                      magnifier_off(g, e);
                  } else {
                      magnifier_on(g, e);
                  }
              })
        // The play screen's return to the main menu has already seen back = 1 and stayed.
        .with(Event::Back, [](Game& g, Entity& e) {
            if (!level_running(g) || g.s.zoom != 1) return;
            e.num(field::zoom) = 0;
            magnifier_off(g, e);
        });

    r.kind("barra", "spr_bar").layer = -5;

    // The view controller. The runtime has no double-tap detection to switch off: every tap
    // reaches the game as a press and a release.
    r.kind("ob_zoom").with(Event::Create, setup_views).with(Event::Step, show_views);

    // The drag panner. Its reference point is in display pixels; it pans whether the magnifier
    // is on or off. Its timer marks a press held 0.2 s as no tap; a release always stops it.
    r.kind("view2")
        .with(Event::Create,
              [](Game& g, Entity& e) {
                  e.num(field::drag_x) = g.pointer().dx;
                  e.num(field::drag_y) = g.pointer().dy;
              })
        .with(Event::PressAny, pan_press)
        .with(Event::Step, pan)
        .with(Event::Timer0, [](Game& g, Entity&) { g.s.click = Tap::NotATap; })
        .with(Event::ReleaseAny, [](Game& g, Entity& e) {
            e.timer[0] = -1;
            g.s.click = Tap::Idle;
        });
}

}  // namespace sl
