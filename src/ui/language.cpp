// language_setup: every frame, the language index from the device's language code, and the art
// of that language on every button whose art carries words. The art is a blank button; its
// word is drawn over it as text (`draw_worded_button`), so it is sharp at any density.
#include <array>
#include <string>
#include <vector>

#include "ui/text_layout.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr int kLanguages = 6;
constexpr std::array<const char*, kLanguages> kCodes = {"en", "es", "pt", "de", "ru", "zh"};

struct Stem {
    const char* name;
    Text word;
    bool option_switch;  // a cream option switch, else an orange menu button
};
constexpr std::array<Stem, 12> kStems = {{
    {"spr_play", Text::ButtonPlay, false},
    {"spr_level", Text::ButtonLevels, false},
    {"spr_options", Text::ButtonOptions, false},
    {"spr_retry", Text::ButtonRetry, false},
    {"spr_menu", Text::ButtonMenu, false},
    {"spr_stats", Text::ButtonStats, false},
    {"spr_next", Text::ButtonNext, false},
    {"spr_more", Text::ButtonMore, false},
    {"spr_sonido", Text::ButtonSound, true},
    {"spr_musica", Text::ButtonMusic, true},
    {"spr_vibrar", Text::ButtonVibration, true},
    {"spr_reset", Text::ButtonReset, true},
}};

struct Localized {
    const char* kind;
    size_t stem;  // index into kStems
};
constexpr std::array<Localized, 16> kButtons = {{
    {"start", 0},
    {"level_button", 1},
    {"level_button2", 1},
    {"options", 2},
    {"retry", 3},
    {"menu", 4},
    {"o_sonido_off", 8},
    {"o_sonido_on", 8},
    {"o_musica_off", 9},
    {"o_musica_on", 9},
    {"o_vibrate_off", 10},
    {"o_vibrate_on", 10},
    {"o_reset", 11},
    {"stats", 5},
    {"next", 6},
    {"more_c", 7},
}};

// The word's type size in screen pixels per language: within one language every menu button
// shares one size and every switch another. A word keeps a margin of at least 14 px from the
// button's sides (on a switch: from its left side, and 8 px from the lamp's socket); the few
// words too long for that at their language's size are set smaller (kSmaller).
constexpr std::array<double, kLanguages> kMenuSize = {20.5, 21, 22, 21, 20.5, 25};
constexpr std::array<double, kLanguages> kSwitchSize = {18.5, 18, 19.5, 18.5, 21.5, 22};
struct Smaller {
    Text word;
    int lang;
    double size;
};
constexpr Smaller kSmaller[] = {
    {Text::ButtonMore, 0, 19},    {Text::ButtonVibration, 0, 17},                                  // en
    {Text::ButtonStats, 1, 19},   {Text::ButtonMore, 1, 20},      {Text::ButtonVibration, 1, 16},  // es
    {Text::ButtonStats, 2, 20},   {Text::ButtonVibration, 2, 18}, {Text::ButtonReset, 2, 18},      // pt
    {Text::ButtonMore, 3, 19},    {Text::ButtonVibration, 3, 17}, {Text::ButtonReset, 3, 18},      // de
    {Text::ButtonOptions, 4, 20}, {Text::ButtonStats, 4, 19},     {Text::ButtonMusic, 4, 19},      // ru
};
// The middle of a switch's word, left of the button's centre: halfway between the left margin
// and the socket's.
constexpr double kSwitchWordX = -12;
constexpr const char* kButtonFont = "fnt_button";
// The word's look: a stroke of this part of its size gives the regular face a semi-bold weight
// (half that for the dense ideographs), and a shade 1 px below lifts it off the button.
constexpr double kStroke = 0.045;
constexpr Colour kMenuInk = 0xFFFFFF, kMenuShade = 0xB03E16;
constexpr double kMenuShadeAlpha = 0.45;
constexpr Colour kSwitchInk = 0x2C2A42, kSwitchShade = 0xFFFFFF;
constexpr double kSwitchShadeAlpha = 0.6;
// The top of a line whose capitals (or ideographs) are centred on y lies this many ems above y.
constexpr double kCentreToTop = 0.79;

struct Label {
    int stem = -1;  // -1: the sprite carries no word
    int lang = 0;
};

// Kind and sprite ids, looked up once per game. A kind the game does not have is skipped; a
// missing sprite leaves the entity's art as it is.
struct ArtTable {
    std::array<KindId, kButtons.size()> kind{};
    std::array<std::array<SpriteId, kStems.size()>, kLanguages> art{};
    std::vector<Label> label;  // by sprite id
};

const ArtTable& art_table(const Game& g) {
    return g.once<ArtTable>([](const Game& game) {
        ArtTable t;
        t.label.resize(game.sprites().size());
        for (size_t b = 0; b < kButtons.size(); ++b) t.kind[b] = game.kinds().find(kButtons[b].kind);
        for (size_t s = 0; s < kStems.size(); ++s) {
            for (size_t l = 0; l < kLanguages; ++l) {
                const SpriteId id = game.sprite(std::string(kStems[s].name) + "_" + kCodes[l]);
                t.art[l][s] = id;
                if (id != kNoSprite)
                    t.label[static_cast<size_t>(id)] = {static_cast<int>(s), static_cast<int>(l)};
            }
        }
        return t;
    });
}

void language_step(Game& g, Entity&) {
    const int idioma = language_index(g.pf.device.language());
    g.s.idioma = idioma;
    const ArtTable& t = art_table(g);
    for (size_t b = 0; b < kButtons.size(); ++b) {
        if (t.kind[b] == kNoKind || g.count(t.kind[b]) == 0) continue;
        const SpriteId art = t.art[static_cast<size_t>(idioma)][kButtons[b].stem];
        if (art == kNoSprite) continue;
        for (Entity* e : g.all(t.kind[b])) e->sprite = art;
    }
}

}  // namespace

int language_index(const std::string& code) {
    for (int i = 1; i < kLanguages; ++i) {
        if (code == kCodes[static_cast<size_t>(i)]) return i;
    }
    return 0;
}

void draw_worded_button(Game& g, Entity& e) {
    if (!e.visible || e.sprite == kNoSprite) return;
    g.draw_sprite(e);
    const ArtTable& t = art_table(g);
    if (static_cast<size_t>(e.sprite) >= t.label.size()) return;
    const Label& l = t.label[static_cast<size_t>(e.sprite)];
    if (l.stem < 0) return;
    const Stem& stem = kStems[static_cast<size_t>(l.stem)];
    const auto lang = static_cast<size_t>(l.lang);
    double size = stem.option_switch ? kSwitchSize[lang] : kMenuSize[lang];
    for (const Smaller& w : kSmaller) {
        if (w.word == stem.word && w.lang == l.lang) size = w.size;
    }
    const double k = e.scale;
    // The word stands in the middle of the button, on a switch in the part left of its lamp.
    const double x = e.x + (stem.option_switch ? kSwitchWordX : 0) * k;
    const double top = e.y - (1 + kCentreToTop * size) * k;
    const double scale = size / font_size(kButtonFont) * k;
    const double stroke = size * (l.lang == 5 ? kStroke / 2 : kStroke);
    const std::string word = shown(text(stem.word, l.lang));
    const Colour ink = stem.option_switch ? kSwitchInk : kMenuInk;
    const Colour shade = stem.option_switch ? kSwitchShade : kMenuShade;
    const double shade_alpha = stem.option_switch ? kSwitchShadeAlpha : kMenuShadeAlpha;
    g.draw_text(kButtonFont, x, top + k, word, shade, Align::Center, scale, stroke, shade_alpha * e.alpha);
    g.draw_text(kButtonFont, x, top, word, ink, Align::Center, scale, stroke, e.alpha);
}

void add_language(Registry& r) {
    // Also at the screen's start, so the first frame already shows the device's language.
    KindSpec& k =
        r.kind("language_setup").with(Event::Step, language_step).with(Event::ScreenStart, language_step);
    k.visible = false;
}

}  // namespace sl
