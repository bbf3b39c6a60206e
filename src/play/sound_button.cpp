// The play screen's sound button, which switches sound and music together: one entity with two
// kinds, sonido_on and sonido_off; a tap changes it into the other kind in place.
#include <initializer_list>

#include "game/save.hpp"
#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr double kSoundHalf = 31;

// The play screen's sound button: 31 x 31 box, clears `go` when it acts, plays nothing. It sets
// the gains of every effect and of the music, and turning on brings the global volume back too,
// so that what it shows is what is heard. The music keeps looping at gain 0.
template <bool TurnOn>
void sound_button_release(Game& g, Entity& e) {
    if (!in_box(g, e, kSoundHalf, kSoundHalf) || e.num(field::go) != 1) return;
    e.num(field::go) = 0;
    e.scale = 1;
    const int gain = TurnOn ? 100 : 0;
    effects_gain(g, gain);
    g.pf.audio.gain("sound_background", gain);
    if (TurnOn) g.pf.audio.volume(100);
    const int flag = TurnOn ? 1 : 0;
    g.s.mute = flag;
    g.s.sonido = flag;
    g.s.musica = flag;
    save_keys(g, {"sonido", "musica", "mute"});
    g.change_kind(e, TurnOn ? "sonido_on" : "sonido_off");
    e.sprite = g.kinds().at(e.kind).sprite;  // the other kind's art
}

KindSpec& sound_button(Registry& r, const char* name, const char* sprite, GameHandler release) {
    return r.kind(name, sprite)
        .with(Event::Create, [](Game&, Entity& e) { e.num(field::go) = 0; })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, kSoundHalf, kSoundHalf); })
        .with(Event::Leave, button_leave)
        .with(Event::Release, release);
}

}  // namespace

void add_sound_button(Registry& r) {
    sound_button(r, "sonido_on", "spr_sound_on", sound_button_release<false>);
    sound_button(r, "sonido_off", "spr_sound_off", sound_button_release<true>);
}

}  // namespace sl
