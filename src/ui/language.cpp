// language_setup: every frame, the language index from the device's language code, and the art
// of that language on every button whose art carries words.
#include <array>
#include <string>
#include <vector>

#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr int kLanguages = 6;
constexpr std::array<const char*, kLanguages> kCodes = {"en", "es", "pt", "de", "ru", "zh"};

struct Localized {
    const char* kind;
    const char* stem;
};
constexpr std::array<Localized, 16> kButtons = {{
    {"start", "spr_play"},
    {"level_button", "spr_level"},
    {"level_button2", "spr_level"},
    {"options", "spr_options"},
    {"retry", "spr_retry"},
    {"menu", "spr_menu"},
    {"o_sonido_off", "spr_sonido"},
    {"o_sonido_on", "spr_sonido"},
    {"o_musica_off", "spr_musica"},
    {"o_musica_on", "spr_musica"},
    {"o_vibrate_off", "spr_vibrar"},
    {"o_vibrate_on", "spr_vibrar"},
    {"o_reset", "spr_reset"},
    {"stats", "spr_stats"},
    {"next", "spr_next"},
    {"more_c", "spr_more"},
}};

// Kind and sprite ids, looked up once per game. A kind the game does not have is skipped; a
// missing sprite leaves the entity's art as it is.
struct ArtTable {
    std::array<KindId, kButtons.size()> kind{};
    std::array<std::array<SpriteId, kButtons.size()>, kLanguages> art{};
};

const ArtTable& art_table(const Game& g) {
    return g.once<ArtTable>([](const Game& game) {
        ArtTable t;
        for (size_t b = 0; b < kButtons.size(); ++b) {
            t.kind[b] = game.kinds().find(kButtons[b].kind);
            for (size_t l = 0; l < kLanguages; ++l) {
                t.art[l][b] = game.sprite(std::string(kButtons[b].stem) + "_" + kCodes[l]);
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
        const SpriteId art = t.art[static_cast<size_t>(idioma)][b];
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

void add_language(Registry& r) {
    // Also at the screen's start, so the first frame already shows the device's language.
    KindSpec& k =
        r.kind("language_setup").with(Event::Step, language_step).with(Event::ScreenStart, language_step);
    k.visible = false;
}

}  // namespace sl
