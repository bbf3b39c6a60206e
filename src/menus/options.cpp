// The options screen: three switches (sound, music, vibration) and the reset of all progress.
//
// A switch is one entity with two kinds, on and off; a tap changes it into the other kind in
// place. Its label art is the same in both kinds: the lamps beside it show the state.
#include <initializer_list>

#include "game/save.hpp"
#include "menus/menus.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr double kSwitchHalfW = 66, kSwitchHalfH = 25;
constexpr double kLampX = 290;
constexpr int kVibrationEffect = 45;

struct Row {
    const char* on;
    const char* off;
    const char* lamp;
    double y;
};
constexpr Row kRows[3] = {{"o_sonido_on", "o_sonido_off", "optionson1", 230},
                          {"o_musica_on", "o_musica_off", "optionson2", 300},
                          {"o_vibrate_on", "o_vibrate_off", "optionson3", 370}};

void remove_all(Game& g, const char* kind) {
    for (Entity* e : g.all(kind)) g.destroy(*e);
}

// A switch or the reset button: a push button with a 66 x 25 box that acts at once on the release.
// `go` is never cleared, and a switch keeps it through its change of kind.
KindSpec& option_button(Registry& r, const char* name, const char* sprite, GameHandler release) {
    return r.kind(name, sprite)
        .with(Event::Create, [](Game&, Entity& e) { e.num(field::go) = 0; })
        .with(Event::Press, [](Game& g, Entity& e) { button_press(g, e, kSwitchHalfW, kSwitchHalfH); })
        .with(Event::Leave, button_leave)
        .with(Event::Draw, draw_worded_button)
        .with(Event::Release, release);
}

bool switch_release(Game& g, Entity& e) {
    return button_release(g, e, kSwitchHalfW, kSwitchHalfH);
}

void sound_on(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.sonido = 1;
    g.s.mute = 1;
    effects_gain(g, 100);
    g.pf.audio.volume(100);
    g.pf.audio.play("sound_button", false);  // heard even though sound was off until now
    save_keys(g, {"sonido", "mute"});
    g.change_kind(e, "o_sonido_on");
}

void sound_off(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.sonido = 0;
    effects_gain(g, 0);  // the music plays on as its own switch says
    save_keys(g, {"sonido"});
    g.change_kind(e, "o_sonido_off");
    remove_all(g, "optionson1");
}

void music_on(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.musica = 1;
    g.s.mute = 1;
    g.pf.audio.gain("sound_background", 100);
    g.pf.audio.play("sound_button", false);  // whatever the sound switch says
    save_keys(g, {"musica", "mute"});
    g.change_kind(e, "o_musica_on");
}

void music_off(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.musica = 0;
    g.pf.audio.gain("sound_background", 0);
    save_keys(g, {"musica"});
    g.change_kind(e, "o_musica_off");
    remove_all(g, "optionson2");
}

void vibrate_on(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.vibrar = 1;
    g.pf.vibration.vibrate(kVibrationEffect);
    save_keys(g, {"vibrar"});
    g.change_kind(e, "o_vibrate_on");
}

void vibrate_off(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.s.vibrar = 0;
    save_keys(g, {"vibrar"});
    g.change_kind(e, "o_vibrate_off");
    remove_all(g, "optionson3");
}

void reset_release(Game& g, Entity& e) {
    if (!switch_release(g, e)) return;
    g.ask(
        question_text(Question::Reset, g.s.idioma),
        [](Runtime& rt, bool yes) {
            Game& g = game(rt);
            if (!yes) {
                g.restart_screen();  // the switches are rebuilt from the unchanged flags
                return;
            }
            if (g.pf.ini.exists(kSaveFile)) g.pf.ini.remove(kSaveFile);
            // The game starts over as on a first start, where the global volume is full: without
            // this, a sound switch turned off earlier would leave the fresh game silent with its
            // sound shown as on.
            g.pf.audio.volume(100);
            g.restart_game();
        },
        AskKeys{.default_yes = false, .on_back = {}});  // nothing is lost by Enter: its default is no
}

// One on-lamp for each switch that is on.
void light_lamps(Game& g) {
    for (const Row& row : kRows) {
        if (g.count(row.on) > 0 && g.count(row.lamp) == 0) g.create(row.lamp, kLampX, row.y);
    }
}

// The options builder: the switches in the kinds their flags give, the lamps and the reset
// button; every frame, one on-lamp for each switch that is on. The lamps are lit at creation
// too, so the screen's first frame already shows them.
void goptions_create(Game& g, Entity&) {
    const int flags[3] = {g.s.sonido, g.s.musica, g.s.vibrar};
    for (int i = 0; i < 3; ++i) {
        const Row& row = kRows[i];
        g.create(flags[i] == 1 ? row.on : row.off, 240, row.y);
    }
    for (const Row& row : kRows) g.create("optionsoff", kLampX, row.y);
    g.create("o_reset", 240, 476);
    light_lamps(g);
}

void goptions_step(Game& g, Entity&) {
    light_lamps(g);
}

}  // namespace

void add_options(Registry& r) {
    r.kind("goptions")
        .with(Event::Create, goptions_create)
        .with(Event::Step, goptions_step)
        .with(Event::Draw, [](Game& g, Entity&) { draw_header(g, Text::ButtonOptions); });

    // Both kinds of a switch start with the English label; language_setup gives the device's.
    option_button(r, "o_sonido_on", "spr_sonido_en", sound_off);
    option_button(r, "o_sonido_off", "spr_sonido_en", sound_on);
    option_button(r, "o_musica_on", "spr_musica_en", music_off);
    option_button(r, "o_musica_off", "spr_musica_en", music_on);
    option_button(r, "o_vibrate_on", "spr_vibrar_en", vibrate_off);
    option_button(r, "o_vibrate_off", "spr_vibrar_en", vibrate_on);
    option_button(r, "o_reset", "spr_reset_en", reset_release);

    // The lamps: the off-lamp always stands in its row, the on-lamp in front of it while on.
    r.kind("optionsoff", "spr_optionsoff").layer = -1;
    r.kind("optionson1", "spr_optionson1").layer = -2;
    r.kind("optionson2", "spr_optionson2").layer = -2;
    r.kind("optionson3", "spr_optionson3").layer = -2;

    ScreenDef s;
    s.name = "room_02_opciones";
    s.background = "spr_options_bg";
    s.backdrop = "spr_options_around";  // the background without its pictures, carried on around it
    s.layout = {{"goptions", 0, 0}, {"language_setup", 0, 0}, {"exit_button", 40, 40}};
    r.screens.add(std::move(s));
}

}  // namespace sl
