/*
 * Turns pointer events on an entity into a push button: a press records go and shrinks it, a
 * release checks go, and a menu button then lets Timer0 run the caller's action.
 */
#include "ui/ui.hpp"

#include <cmath>

namespace sl {

bool in_box(const Game& g, const Entity& e, double hw, double hh) {
    const Pointer& p = g.pointer();
    // With hw = 71 the box is 142 wide: an offset of 70.9 counts, 71 does not.
    return std::abs(p.x - e.x) < hw && std::abs(p.y - e.y) < hh;
}

bool button_press(Game& g, Entity& e, double hw, double hh) {
    if (!in_box(g, e, hw, hh)) return false;
    e.num(field::go) = 1;
    e.scale = 0.9;
    return true;
}

void button_leave(Game&, Entity& e) {
    e.scale = 1;
}

bool button_release(Game& g, Entity& e, double hw, double hh) {
    // go is not cleared on success, so a further release inside the box is accepted without a new
    // press; for a menu button that sets the timer back to 10.
    if (!in_box(g, e, hw, hh) || e.num(field::go) != 1) return false;
    e.scale = 1;
    return true;
}

void effects_gain(Game& g, int gain) {
    for (const char* s : kEffectSounds) g.pf.audio.gain(s, gain);
}

void button_sound(Game& g) {
    if (g.s.sonido == 1) g.pf.audio.play("sound_button", false);
}

KindSpec& menu_button(Registry& r, std::string name, std::string sprite, GameHandler action) {
    return r.kind(std::move(name), std::move(sprite))
        .with(Event::Create, [](Game&, Entity& e) { e.num(field::go) = 0; })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, 71, 25); })
        .with(Event::Leave, button_leave)
        .with(Event::Draw, draw_worded_button)
        .with(Event::Release,
              [](Game& g, Entity& e) {
                  if (!button_release(g, e, 71, 25)) return;
                  button_sound(g);
                  e.timer[0] = 10;
              })
        .with(Event::Timer0, action);
}

}  // namespace sl
