// What the loader does with a save it cannot trust: a file it cannot read is left alone, damage
// is kept in a copy before the file is mended, a grid that contradicts itself is mended, and the
// player is told once, on standard error and on screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "game/save.hpp"
#include "harness.hpp"
#include "platform/ini.hpp"
#include "ui/texts.hpp"

using namespace sl;
using sltest::Play;
using sltest::TempDir;

namespace {

// A session started on `dir`, with what it wrote on standard error and the dialog the main
// menu shows (empty when none).
struct Launch {
    std::unique_ptr<Session> s;
    std::string err;
    std::string dialog;
};

Launch launch(const std::filesystem::path& dir) {
    Launch l;
    testing::internal::CaptureStderr();
    l.s = std::make_unique<Session>(sltest::content(), sltest::defs(), dir, 1);
    l.s->wait(121);
    l.err = testing::internal::GetCapturedStderr();
    if (l.s->game().dialog()) l.dialog = l.s->game().dialog()->text;
    return l;
}

int lines_of(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

std::string with_grid(const Grid& g, const std::string& globals = "ok=1\n") {
    return "[GLOBALES]\n" + globals + "[Datos]\nobjetos=" + g.text() + "\n";
}

}  // namespace

TEST(SaveNotice, AFileThatCannotBeReadIsLeftAloneAndThePlayerIsTold) {
    TempDir outside;
    outside.write("victim", "[GLOBALES]\nok=7\n");
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> plant;
    };
    const Case cases[] = {
        {"a folder", [](const TempDir& d) { std::filesystem::create_directory(d / "save.ini"); }},
        {"a link",
         [&](const TempDir& d) { std::filesystem::create_symlink(outside / "victim", d / "save.ini"); }},
        {"a FIFO", [](const TempDir& d) { ::mkfifo((d / "save.ini").c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.plant(dir);
        Launch l = launch(dir.path());
        EXPECT_EQ(lines_of(l.err), 1) << l.err;
        EXPECT_NE(l.err.find("cannot read the save file"), std::string::npos) << l.err;
        EXPECT_EQ(l.dialog, text(Text::SaveUnreadable, 0));
        // Play goes on from memory; the first find replaces nothing.
        l.s->game().answer(true);
        Game& g = l.s->game();
        g.s.level = 1;
        g.go_to("room_level");
        l.s->wait(2);
        const auto spot = sltest::spot(1, 1);
        l.s->tap(spot[0], spot[1]);
        EXPECT_EQ(g.s.grid.get(0, Grid::kCount), 1);
        EXPECT_FALSE(dir.has("save.ini.bad"));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "save.ini")));
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "save.ini")));
        EXPECT_EQ(outside.read("victim"), "[GLOBALES]\nok=7\n");
    }
}

TEST(SaveNotice, DamageIsKeptOnceMendedAndToldOnceOnEach) {
    TempDir dir;
    const std::string first = "[GLOBALES]\nok=1\nlevel=99\n";
    dir.write("save.ini", first);
    {
        Launch l = launch(dir.path());
        EXPECT_EQ(lines_of(l.err), 1) << l.err;
        EXPECT_NE(l.err.find("\"level\""), std::string::npos) << l.err;
        EXPECT_NE(l.err.find("save.ini.bad"), std::string::npos) << l.err;
        std::string want = text(Text::SaveDamaged, 0);
        want.replace(want.find('@'), 1, "save.ini.bad");
        EXPECT_EQ(l.dialog, want);
    }
    EXPECT_EQ(dir.read("save.ini.bad"), first);
    EXPECT_EQ(dir.read("save.ini"), "[GLOBALES]\nok=1\n") << "mended: the damaged key is left out";
    {
        Launch l = launch(dir.path());  // nothing damaged any more: nothing said
        EXPECT_EQ(l.err, "");
        EXPECT_EQ(l.dialog, "");
    }
    // A new damage gets a copy of its own; the first copy stays as it was.
    const std::string second = "[GLOBALES]\nok=1\nsonido=7\n";
    dir.write("save.ini", second);
    {
        Launch l = launch(dir.path());
        EXPECT_NE(l.err.find("save.ini.bad.2"), std::string::npos) << l.err;
    }
    EXPECT_EQ(dir.read("save.ini.bad"), first);
    EXPECT_EQ(dir.read("save.ini.bad.2"), second);
}

TEST(SaveNotice, AGridThatContradictsItselfIsMendedWhereTheRightValueIsKnown) {
    struct Case {
        const char* what;
        int flags;   // found flags set on level 3 (the first ones)
        int count;   // its found count
        int status;  // its status "03"
        int want_count;
        bool damaged;
    };
    const Case cases[] = {
        {"a count above the flags", 1, 3, 1, 1, true},
        {"a count below the flags", 4, 2, 1, 4, true},
        {"every flag set, four counted: a level that could never be won", 5, 4, 1, 5, true},
        {"five counted, flags cleared by a replay after a win cut short", 0, 5, 1, 5, false},
        {"a completed level being replayed", 2, 5, 2, 5, false},
        {"consistent", 3, 3, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g;
        for (int k = 0; k < c.flags; ++k) g.set(2, k, 1);
        g.set(2, Grid::kCount, c.count);
        Play p(with_grid(g, "ok=" + std::to_string(c.count) + "\n03=" + std::to_string(c.status) + "\n"));
        EXPECT_EQ(p.g().s.grid.get(2, Grid::kCount), c.want_count);
        EXPECT_EQ(p.g().s.nivel[3], c.want_count == 5 ? 2 : 1);
        EXPECT_EQ(p.dir.has("save.ini.bad"), c.damaged);
        if (c.damaged) {
            // The mended grid is what the file holds now, and it loads cleanly.
            const auto doc = IniDoc::parse(p.dir.read("save.ini"));
            ASSERT_TRUE(doc.get("Datos", "objetos"));
            EXPECT_EQ(*doc.get("Datos", "objetos"), p.g().s.grid.text());
        }
    }
}

TEST(SaveNotice, ASecondGameOnTheFolderSaysSoAndKeepsNothing) {
    TempDir dir;
    dir.write("save.ini", "[GLOBALES]\nok=2\nmarcador=200\n");
    Launch first = launch(dir.path());
    EXPECT_EQ(first.dialog, "");
    Launch second = launch(dir.path());
    EXPECT_EQ(second.dialog, text(Text::SaveLocked, 0));
    EXPECT_NE(second.err.find("another copy of the game is running"), std::string::npos) << second.err;
    EXPECT_EQ(second.s->game().score, 200);  // it plays from the player's progress
    second.s->game().score = 1;
    save_keys(second.s->game(), {"marcador"});
    EXPECT_EQ(dir.read("save.ini"), "[GLOBALES]\nok=2\nmarcador=200\n");
}

TEST(SaveDir, TheXdgRulesIgnoreRelativePaths) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/second-look"},
        {"rel/data", "/home/p", "/home/p/.local/share/second-look"},
        {"", "/home/p", "/home/p/.local/share/second-look"},
        {nullptr, "/home/p", "/home/p/.local/share/second-look"},
        {nullptr, nullptr, ""},
        {"rel", "also-relative", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(xdg_save_dir(c.xdg, c.home).string(), c.want);
    }
    // With no folder the game plays from memory and says so.
    Launch l = launch({});
    EXPECT_EQ(l.dialog, text(Text::SaveNoFolder, 0));
    EXPECT_NE(l.err.find("--save-dir"), std::string::npos) << l.err;
}
