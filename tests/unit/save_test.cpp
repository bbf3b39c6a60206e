// The progress grid's text form, the save loader and the atomic replace.
#include <gtest/gtest.h>

#include "game/save.hpp"
#include "harness.hpp"
#include "platform/ini.hpp"

using namespace sl;
using sltest::Play;

// Checks that progress survives the trip to text and back, and what the loader makes of absent,
// damaged or incomplete saves. The loader tests hand Play the text of a save file, or nothing,
// then read the loaded state through p.g() and the folder through p.dir. A save.ini.bad in that
// folder is the sign that the loader found damage. Grid rows count from 0 but nivel counts from 1,
// so row 6 belongs to level 7.
TEST(Grid, TextRoundTripAndDamage) {
    Grid g;
    // Each column cycles through its own range, so swapped or shifted cells would show: row 7 gets
    // flag 2, count 1, misses 3 and hints 0. Flags and counts disagree in many rows, which
    // from_text() accepts; it checks single cells, not whether they fit together.
    for (int r = 0; r < Grid::kRows; ++r) {
        g.set(r, r % 5, 1);
        g.set(r, Grid::kCount, r % 6);
        g.set(r, Grid::kMisses, r % 4);
        g.set(r, Grid::kHints, (r + 1) % 4);
    }
    auto back = Grid::from_text(g.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, g);

    std::string t = g.text();
    EXPECT_FALSE(Grid::from_text(t.substr(1)));        // wrong size
    EXPECT_FALSE(Grid::from_text(t + "0"));            // wrong size
    EXPECT_FALSE(Grid::from_text("x" + t.substr(1)));  // garbage
    std::string flag2 = t;
    // The length is still right and the character is still a digit, so only the range check on the
    // cell can refuse this text.
    flag2[0] = '2';  // a found flag is 0 or 1
    EXPECT_FALSE(Grid::from_text(flag2));
    EXPECT_FALSE(Grid::from_text(""));
    // Out-of-grid cells read 0 and ignore writes.
    g.set(-1, 0, 5);
    // Rows run from 0 to 49, so 50 is the first one past the end.
    g.set(50, 0, 5);
    EXPECT_EQ(g.get(-1, 0), 0);
    EXPECT_EQ(g.get(50, 7), 0);
}

namespace {

std::string full_save() {
    Grid g;
    g.set(2, 0, 1);
    // The count agrees with the single flag set above. A mismatch would be mended as damage and
    // leave a save.ini.bad, which the test of the full file rules out.
    g.set(2, Grid::kCount, 1);
    g.set(2, Grid::kMisses, 2);
    g.set(2, Grid::kHints, 1);
    std::string s =
        "[GLOBALES]\nmarcador=-54\nlevel=3\nreview=12\nup=2\nlose=4\nhint=5\nok=11\nno=9\n"
        "sonido=0\nmusica=1\nmute=1\nvibrar=0\n";
    // Keys are padded to two digits, "01" to "61". Levels 1 and 2 are completed (2) and the rest
    // are not (1).
    for (int n = 1; n <= 61; ++n)
        s += (n < 10 ? "0" : "") + std::to_string(n) + "=" + (n <= 2 ? "2" : "1") + "\n";
    s += "[Datos]\nobjetos=" + g.text() + "\n";
    return s;
}

}  // namespace

TEST(SaveLoader, NoFileGivesTheStartValues) {
    Play p;
    auto& s = p.g().s;
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.sonido, 1);
    EXPECT_EQ(s.musica, 1);
    EXPECT_EQ(s.vibrar, 1);
    EXPECT_EQ(s.nivel[1], 1);
    EXPECT_EQ(s.nivel[61], 1);
    EXPECT_EQ(p.g().score, 0);
    EXPECT_EQ(s.grid, Grid{});
    // Having no file is a normal first start, not damage.
    EXPECT_FALSE(p.dir.has("save.ini.bad"));
}

TEST(SaveLoader, FullFileIsReadBack) {
    Play p(full_save());
    auto& s = p.g().s;
    // A negative score is valid, unlike a negative level, which counts as damage.
    EXPECT_EQ(p.g().score, -54);
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.review, 12);
    EXPECT_EQ(s.up, 2);
    EXPECT_EQ(s.lose, 4);
    EXPECT_EQ(s.hint, 5);
    EXPECT_EQ(s.ok, 11);
    EXPECT_EQ(s.no, 9);
    EXPECT_EQ(s.sonido, 0);
    EXPECT_EQ(s.vibrar, 0);
    EXPECT_EQ(s.nivel[2], 2);
    EXPECT_EQ(s.nivel[3], 1);
    EXPECT_EQ(s.grid.get(2, Grid::kMisses), 2);
    EXPECT_EQ(s.grid.get(2, Grid::kHints), 1);
    EXPECT_FALSE(p.dir.has("save.ini.bad"));
}

TEST(SaveLoader, MissingKeysKeepStartValuesAndMissingGridKeepsTheGrid) {
    // What the file holds after a first find and before any win.
    Play p("[GLOBALES]\nok=1\nreview=1\nmarcador=0\n");
    auto& s = p.g().s;
    EXPECT_EQ(s.ok, 1);
    EXPECT_EQ(s.level, 1);     // not 0
    EXPECT_EQ(s.nivel[1], 1);  // not 0: the level can still be completed
    EXPECT_EQ(s.sonido, 1);    // sound stays on
    EXPECT_EQ(s.grid, Grid{});
    // Absent keys are not damage either, nor is ok=1 beside an empty grid.
    EXPECT_FALSE(p.dir.has("save.ini.bad"));
}

TEST(SaveLoader, DamagedValuesReadAsStartValuesAndTheFileIsKept) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"level=-7", "level below 1"},       {"level=9999", "level above 51"},
        {"05=3", "level status not 1 or 2"}, {"ok=abc", "not a number"},
        {"sonido=2", "a switch not 0 or 1"}, {"marcador=99999999999999", "beyond any score"},
        {"up=1.5", "not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each file holds one bad line, a valid hint and a grid text of the wrong size. The checks
        // below fit every case because a key that is absent and a key that is damaged both give
        // the start value.
        const std::string file = std::string("[GLOBALES]\nhint=4\n") + c.line + "\n[Datos]\nobjetos=bad\n";
        Play p(file);
        auto& s = p.g().s;
        EXPECT_EQ(s.level, 1);
        EXPECT_EQ(s.nivel[5], 1);
        EXPECT_EQ(s.ok, 0);
        EXPECT_EQ(s.sonido, 1);
        EXPECT_EQ(s.up, 0);
        EXPECT_EQ(p.g().score, 0);
        EXPECT_EQ(s.hint, 4);       // the sound values are still read
        EXPECT_EQ(s.grid, Grid{});  // a damaged grid text leaves the grid as created
        // The copy holds the file as it was, bad lines included.
        EXPECT_EQ(p.dir.read("save.ini.bad"), file);
    }
}

TEST(SaveLoader, WritersThenRelaunchRestoreEveryValue) {
    Play p;
    Game& g = p.g();
    g.score = 321;
    g.s.level = 51;
    g.s.lose = 3;
    g.s.nivel[50] = 2;
    // Row 49 is level 50, marked completed above. Five counted with no flags set is how a
    // completed level looks after its flags are cleared, so the loader must leave the count at 5.
    g.s.grid.set(49, Grid::kCount, 5);
    save_after_win(g);
    // Relaunching forces the values through save.ini; checking them without it would only read
    // back memory.
    p.s->relaunch();
    EXPECT_EQ(p.g().score, 321);
    EXPECT_EQ(p.g().s.level, 51);
    EXPECT_EQ(p.g().s.lose, 3);
    EXPECT_EQ(p.g().s.nivel[50], 2);
    EXPECT_EQ(p.g().s.grid.get(49, Grid::kCount), 5);
    // Level keys carry a leading zero.
    EXPECT_NE(p.dir.read("save.ini").find("\n09=1\n"), std::string::npos);
}

// The text mixes a byte order mark, a comment, both kinds of line ending, spaces around a key and
// its value, and quotes. When a key is repeated the last one wins, so ok is 8 and not 7. Lookups
// stay within their section: objetos is not found under GLOBALES.
TEST(IniDoc, ReadsWhatHandEditorsWrite) {
    auto doc = IniDoc::parse(
        "\xEF\xBB\xBF; comment\r\n[GLOBALES]\r\n ok = 7 \r\nlevel=\"4\"\r\nok=8\r\n[Datos]\nobjetos=x\n");
    ASSERT_TRUE(doc.get("GLOBALES", "ok"));
    EXPECT_EQ(*doc.get("GLOBALES", "ok"), "8");
    EXPECT_EQ(*doc.get("GLOBALES", "level"), "4");
    EXPECT_EQ(*doc.get("Datos", "objetos"), "x");
    EXPECT_EQ(doc.get("GLOBALES", "objetos"), nullptr);
}

TEST(SaveLoader, AWinCutShortBeforeItsSaveStillCountsTheLevelAsCompleted) {
    // The fifth find was written, the game ended before the save after the win.
    Grid g;
    // All five flags and the count agree, but there is no "07" key, so level 7 would start as not
    // completed. The loader infers the win from the grid, sets the status to 2 and raises up from
    // 0 to 1.
    for (int c = 0; c < 5; ++c) g.set(6, c, 1);
    g.set(6, Grid::kCount, 5);
    Play p("[GLOBALES]\nok=5\nup=0\n[Datos]\nobjetos=" + g.text() + "\n");
    EXPECT_EQ(p.g().s.nivel[7], 2);
    EXPECT_EQ(p.g().s.up, 1);
    EXPECT_EQ(p.g().s.nivel[8], 1);
    // Catching up on a win is not a repair of damage, so no copy is made.
    EXPECT_FALSE(p.dir.has("save.ini.bad"));
}
