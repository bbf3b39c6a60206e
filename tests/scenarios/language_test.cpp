// The language: the index from the device's code, the art of the sixteen localized kinds, and the
// questions asked in that language.
#include <gtest/gtest.h>

#include "harness.hpp"
#include "scenarios/menus2_util.hpp"
#include "ui/texts.hpp"

using nlohmann::json;
using sltest::count;
using sltest::entity;
using sltest::open_screen;
using sltest::Play;

namespace {

struct Localized {
    const char* kind;
    const char* stem;
};
const Localized kLocalized[] = {
    {"start", "spr_play"},          {"level_button", "spr_level"},   {"level_button2", "spr_level"},
    {"options", "spr_options"},     {"retry", "spr_retry"},          {"menu", "spr_menu"},
    {"o_sonido_off", "spr_sonido"}, {"o_sonido_on", "spr_sonido"},   {"o_musica_off", "spr_musica"},
    {"o_musica_on", "spr_musica"},  {"o_vibrate_off", "spr_vibrar"}, {"o_vibrate_on", "spr_vibrar"},
    {"o_reset", "spr_reset"},       {"stats", "spr_stats"},          {"next", "spr_next"},
    {"more_c", "spr_more"},
};

}  // namespace

TEST(Language, DeviceCodeChoosesArtAndQuestions) {
    struct Case {
        const char* code;
        int idioma;
        const char* suffix;
    };
    const Case cases[] = {
        {"en", 0, "_en"},
        {"es", 1, "_es"},
        {"pt", 2, "_pt"},
        {"de", 3, "_de"},
        {"ru", 4, "_ru"},
        {"zh", 5, "_zh"},
        // Only the bare lower-case code matches.
        {"es-ES", 0, "_en"},
        {"zh-CN", 0, "_en"},
        {"ES", 0, "_en"},
        {"fr", 0, "_en"},
        {"", 0, "_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        Play p("", 1, c.code);
        open_screen(p, "room_02_opciones");
        // Every localized kind on the screen, the ones created during the screen included.
        for (const Localized& l : kLocalized) {
            if (p.g().count(l.kind) == 0) p.g().create(l.kind, 240, 600);
        }
        json d = p.run("wait 1\ndump\n");
        EXPECT_EQ(d["vars"]["idioma"], c.idioma);
        for (const auto& e : d["entities"]) {
            for (const Localized& l : kLocalized) {
                if (e["kind"] == l.kind) {
                    EXPECT_EQ(e["sprite"], std::string(l.stem) + c.suffix) << l.kind;
                }
            }
        }
        d = p.run("tap 240 476\ndump\n");
        ASSERT_TRUE(d["dialog"].is_object());
        EXPECT_EQ(d["dialog"]["text"], sl::question_text(sl::Question::Reset, c.idioma));
    }
}

TEST(Language, SpanishResetQuestionText) {
    Play p("", 1, "es");
    open_screen(p, "room_02_opciones");
    json d = p.run("wait 1\ntap 240 476\ndump\n");
    EXPECT_EQ(d["dialog"]["text"],
              "¿Seguro que quieres volver a empezar? Se perderán todos los datos guardados.");
}

TEST(Language, FollowsTheDeviceEveryFrameAndKeepsArtThroughASwitch) {
    Play p("", 1, "ru");
    // No language_setup on the splash: English until one steps.
    json d = p.run("wait 10\ndump\n");
    EXPECT_EQ(d["vars"]["idioma"], 0);
    open_screen(p, "room_02_opciones");
    d = p.run("wait 1\ndump\n");
    EXPECT_EQ(entity(d, "o_musica_on")["sprite"], "spr_musica_ru");
    // A switch turned off and on again shows its localized label in the frame after.
    d = p.run("tap 240 300\ntap 240 300\ndump\n");
    ASSERT_EQ(count(d, "o_musica_on"), 1);
    EXPECT_EQ(entity(d, "o_musica_on")["sprite"], "spr_musica_ru");
    // The device's language changes while the screen is open.
    d = p.run("lang de\nwait 1\ndump\n");
    EXPECT_EQ(d["vars"]["idioma"], 3);
    EXPECT_EQ(entity(d, "o_reset")["sprite"], "spr_reset_de");
    d = p.run("lang pt-BR\nwait 1\ndump\n");
    EXPECT_EQ(d["vars"]["idioma"], 0);
    EXPECT_EQ(entity(d, "o_reset")["sprite"], "spr_reset_en");
}
