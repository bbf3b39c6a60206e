// The first play's lesson over the play screen: when it shows, that the first tap both puts it
// away and does what it always does, and how the save remembers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save.hpp"
#include "harness.hpp"
#include "ui/texts.hpp"

using namespace sl;
using sltest::Play;

namespace {

// The lesson's first line in the game's language, as drawn.
std::string first_line(int idioma) {
    const std::string& t = text(Text::FirstLevelHelp, idioma);
    return shown(t.substr(0, t.find('#')));
}

bool lesson_shown(Play& p) {
    const std::string want = first_line(p.g().s.idioma);
    for (const DrawCmd& c : p.g().render().gui) {
        if (c.type == DrawCmd::Type::Text && c.text == want) return true;
    }
    return false;
}

std::vector<nlohmann::json> saves(const nlohmann::json& log) {
    std::vector<nlohmann::json> out;
    for (const auto& c : log) {
        if (c["what"] == "save") out.push_back(c["keys"]);
    }
    return out;
}

// A grid text with difference 1 of level 1 found.
std::string one_find() {
    Grid g;
    g.set(0, Grid::kFound0, 1);
    g.set(0, Grid::kCount, 1);
    return g.text();
}

// Past the menu (and the notice of a damaged save, if one is told) to level 1.
bool open_level_1(Play& p) {
    p.to_menu();
    const bool told = p.g().dialog().has_value();
    if (told) p.g().answer(true);
    p.g().s.level = 1;
    p.g().go_to("room_level");
    p.s->wait(1);
    EXPECT_EQ(p.g().screen().name, "room_level");
    return told;
}

}  // namespace

TEST(Lesson, ShownOnAFreshSaveOnlyAndInThePlayersLanguage) {
    struct Case {
        const char* what;
        std::string save;
        bool shown, damaged;
    } cases[] = {
        {"no save", "", true, false},
        {"settings only", "[GLOBALES]\nsonido=0\nmusica=1\n", true, false},
        {"taught", "[GLOBALES]\ntaught=1\n", false, false},
        {"a score", "[GLOBALES]\nmarcador=-27\n", false, false},
        {"a miss", "[GLOBALES]\nno=1\n", false, false},
        {"a level won", "[GLOBALES]\n01=2\n", false, false},
        {"a find in the grid", "[Datos]\nobjetos=" + one_find() + "\n", false, false},
        {"not taught, played", "[GLOBALES]\ntaught=0\nhint=1\n", false, false},
        // A damaged value is kept aside as any damage is, and says nothing: the save's play decides.
        {"damaged, fresh", "[GLOBALES]\ntaught=7\n", true, true},
        {"damaged, played", "[GLOBALES]\ntaught=yes\nok=3\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p(c.save);
        EXPECT_EQ(open_level_1(p), c.damaged);
        EXPECT_EQ(p.dir.has("save.ini.bad"), c.damaged);
        EXPECT_EQ(lesson_shown(p), c.shown);
    }
    for (const char* lang : {"es", "ru", "zh"}) {
        SCOPED_TRACE(lang);
        Play p("", 1, lang);
        open_level_1(p);
        EXPECT_TRUE(lesson_shown(p));
    }
}

// The lesson takes no tap: the first one finds, misses or presses a button as always, writes
// what it always writes, and the lesson is gone, also after a relaunch.
TEST(Lesson, TheFirstTapActsAsAlwaysAndPutsItAway) {
    struct Case {
        const char* what;
        bool find;
        double x, y;
        int ok, lives;
        std::vector<nlohmann::json> saves;
    };
    const auto [sx, sy] = sltest::spot(1, 1);
    const Case cases[] = {
        {"a find", true, 0, 0, 1, 3, {{"objetos", "ok", "review", "marcador"}}},
        {"a miss", false, 20, 470, 0, 2, {{"objetos", "no", "marcador"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        p.open_level(1);
        ASSERT_TRUE(lesson_shown(p));
        p.s->log().take();
        if (c.find) {
            p.s->tap(sx, sy);
        } else {
            p.s->tap(c.x, c.y);
        }
        EXPECT_EQ(p.g().s.ok, c.ok);
        EXPECT_EQ(p.g().lives, c.lives);
        EXPECT_EQ(saves(p.s->log().take()), c.saves);
        EXPECT_FALSE(lesson_shown(p));
        p.s->relaunch();
        p.open_level(1);
        EXPECT_FALSE(lesson_shown(p));
    }
}

// A first visit of only button taps saves no play: the back key's way out writes "taught", and
// the next launch finds it.
TEST(Lesson, AVisitOfButtonTapsKeepsItAwayInTheSave) {
    Play p;
    p.open_level(1);
    p.s->tap(39, 526);  // the sound button
    EXPECT_EQ(p.g().s.mute, 0);
    EXPECT_FALSE(lesson_shown(p));
    p.s->log().take();
    p.s->back();
    EXPECT_EQ(p.g().screen().name, "room_00_start");
    EXPECT_EQ(saves(p.s->log().take()), std::vector<nlohmann::json>{{"taught"}});
    EXPECT_NE(p.dir.read("save.ini").find("taught=1"), std::string::npos);
    p.s->relaunch();
    EXPECT_TRUE(p.g().s.taught);
    p.open_level(1);
    EXPECT_FALSE(lesson_shown(p));
    // Leaving again writes nothing more.
    p.s->log().take();
    p.s->back();
    EXPECT_TRUE(saves(p.s->log().take()).empty());
}
