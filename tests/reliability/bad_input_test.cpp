// Bad input: damaged and hostile save files, a save directory that cannot be written, a full
// disk, and damaged content tables. None may crash the game or lose what the player had: a save
// that cannot be read whole is kept as save.ini.bad, and the game goes on from what it could read.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "defs/defs.hpp"
#include "env.hpp"
#include "game/save.hpp"
#include "monkey.hpp"
#include "platform/ini.hpp"

using namespace reltest;
using sl::Grid;

namespace {

// A file the game wrote itself: level 1 won (the save after a win writes every level status),
// then a find and a miss on level 2.
const std::string& real_save() {
    static const std::string text = [] {
        TempDir dir;
        sl::Session s(content(), defs(), dir.path(), 1);
        s.wait(121);
        s.tap(240, 300);  // play
        s.wait(12);
        auto spot = [](int level, int k) {
            return content().level(level)->spots[static_cast<size_t>(k - 1)];
        };
        for (int k = 1; k <= 5; ++k) s.tap(spot(1, k)[0], spot(1, k)[1]);
        s.wait(200);
        s.tap(240, 263);  // next
        s.wait(12);
        s.tap(spot(2, 3)[0], spot(2, 3)[1] + 244);
        s.tap(5, 240);  // a miss near the left edge of the upper photo
        s.wait(40);
        return dir.read("save.ini");
    }();
    return text;
}

// What the game restored, as the dump shows it.
nlohmann::json restored(sl::Session& s) {
    nlohmann::json d = s.dump();
    return {{"vars", d["vars"]}, {"nivel", d["nivel"]}, {"grid", d["grid"]}};
}

nlohmann::json restored_from(const std::string& file) {
    TempDir dir;
    dir.write("save.ini", file);
    sl::Session s(content(), defs(), dir.path(), 1);
    return restored(s);
}

std::string replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string line_of(const std::string& file, const std::string& key) {
    const size_t at = file.find("\n" + key + "=");
    return file.substr(at + 1, file.find('\n', at + 1) - at - 1);
}

}  // namespace

TEST(BadSave, RealFileSanity) {
    const std::string& f = real_save();
    ASSERT_NE(f.find("objetos="), std::string::npos) << f;
    ASSERT_NE(f.find("\n61="), std::string::npos) << f;
    ASSERT_NE(f.find("\nno=1"), std::string::npos) << f;
    EXPECT_EQ(check_save_text(f), "");
}

TEST(BadSave, EachCaseHasItsDefinedOutcome) {
    const std::string real = real_save();
    const nlohmann::json good = restored_from(real);
    std::mt19937_64 rng(99);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    std::string utf16 = "\xFF\xFE";
    for (char c : real) utf16 += std::string{c, '\0'};
    std::string crlf;
    for (char c : real) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string grid_line = line_of(real, "objetos");
    const std::string other_grid = [] {
        Grid g;
        g.set(9, 0, 1);
        g.set(9, Grid::kCount, 1);
        return g.text();
    }();
    const std::string long_digits(1000 * 1024, '7');  // long, within the 1 MiB limit

    using Check = std::function<void(const nlohmann::json& got)>;
    auto same = [&](const nlohmann::json& got) { EXPECT_EQ(got, good); };
    // The damaged value reads as its start value; everything else as in the real file.
    auto except = [&](const char* var, int start) {
        return [&good, var, start](const nlohmann::json& got) {
            nlohmann::json want = good;
            want["vars"][var] = start;
            EXPECT_EQ(got, want);
        };
    };
    auto start_values = [&](const nlohmann::json& got) { EXPECT_EQ(got, restored_from("")); };
    auto zero_grid = [&](const nlohmann::json& got) {
        nlohmann::json want = good;
        want["grid"] = restored_from("")["grid"];
        EXPECT_EQ(got, want);
    };

    struct Case {
        const char* what;
        std::string file;
        bool kept_as_bad;  // the file is copied to save.ini.bad before anything overwrites it
        Check check;
    };
    const Case cases[] = {
        {"the real file", real, false, same},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + real, false, same},
        {"CRLF line ends", crlf, false, same},
        {"blanks around '=' and a quoted value",
         replace(real, line_of(real, "marcador"),
                 "  marcador =  \"" + line_of(real, "marcador").substr(9) + "\"  "),
         false, same},
        {"duplicate sections and keys: the later wins",
         real + "[GLOBALES]\nmarcador=777\n[Datos]\nobjetos=" + other_grid + "\n", false,
         [&](const nlohmann::json& got) {
             nlohmann::json want = good;
             want["vars"]["score"] = 777;
             want["grid"] = restored_from("[Datos]\nobjetos=" + other_grid + "\n")["grid"];
             EXPECT_EQ(got, want);
         }},
        {"a huge score", replace(real, line_of(real, "marcador"), "marcador=99999999999999999999999"), true,
         except("score", 0)},
        {"a negative counter", replace(real, line_of(real, "no"), "no=-5"), true, except("no", 0)},
        {"a counter beyond its range", replace(real, line_of(real, "review"), "review=3000000000"), true,
         except("review", 0)},
        {"level 0", replace(real, line_of(real, "level"), "level=0"), true, except("level", 1)},
        {"level 52", replace(real, line_of(real, "level"), "level=52"), true, except("level", 1)},
        {"a level status of 3", replace(real, "\n07=1", "\n07=3"), true, same},
        {"a NUL byte inside a number", replace(real, "\nreview=", std::string("\nreview=1\0", 10)), true,
         except("review", 0)},
        {"a grid text one cell short", replace(real, grid_line, grid_line.substr(0, grid_line.size() - 1)),
         true, zero_grid},
        {"a grid text one cell long", replace(real, grid_line, grid_line + "0"), true, zero_grid},
        {"a grid text with a found flag of 2", replace(real, "objetos=1", "objetos=2"), true, zero_grid},
        {"a grid text of letters", replace(real, grid_line, "objetos=" + std::string(449, 'x')), true,
         zero_grid},
        {"a 1000 KiB comment line", "; " + long_digits + "\n" + real, false, same},
        {"a 1000 KiB number", replace(real, line_of(real, "marcador"), "marcador=" + long_digits), true,
         except("score", 0)},
        {"a 1000 KiB key", "[GLOBALES]\n" + long_digits + "=1\n" + real, false, same},
        {"beyond 1 MiB: what lies beyond is not read",
         real + "; " + long_digits + long_digits + "\n[GLOBALES]\nok=3\n", true, same},
        {"a key outside any section", "ok=3\n" + real, true, same},
        {"a byte-order mark before the second section", replace(real, "\n[", "\n\xEF\xBB\xBF["), true, same},
        {"a NUL before the first section", std::string(1, '\0') + real, true, same},
        {"a line that is neither key nor section", replace(real, "\nup=", "\nup\nup="), true, same},
        {"binary garbage", garbage, true, start_values},
        {"UTF-16 text", utf16, true, start_values},
        {"an empty file", "", true, start_values},
        {"sections without keys", "[GLOBALES]\n[Datos]\n", true, start_values},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("save.ini", c.file);
        sl::Session s(content(), defs(), dir.path(), 1);
        c.check(restored(s));
        EXPECT_EQ(dir.has("save.ini.bad"), c.kept_as_bad);
        if (c.kept_as_bad) {
            EXPECT_TRUE(dir.read("save.ini.bad") == c.file) << "kept whole";
            // Then mended: written again without what could not be read, so the next launch
            // reads the same and finds nothing damaged (or, when nothing was readable, removed).
            if (dir.has("save.ini")) {
                TempDir next;
                next.write("save.ini", dir.read("save.ini"));
                sl::Session again(content(), defs(), next.path(), 1);
                c.check(restored(again));
                EXPECT_FALSE(next.has("save.ini.bad"));
            } else {
                EXPECT_EQ(restored(s), restored_from(""));
            }
        } else {
            EXPECT_TRUE(dir.read("save.ini") == c.file) << "a sound file is not rewritten at launch";
        }

        // Play goes on from what was read, and what the game then writes reads back whole.
        Monkey m(s, 5, Profile{}, nullptr);
        for (int i = 0; i < 150; ++i) m.act();
        const std::string after = dir.read("save.ini");
        if (!after.empty() && after != c.file) {
            EXPECT_NE(after.find("[GLOBALES]"), std::string::npos);
            EXPECT_EQ(after.find("[GLOBALES]"), after.rfind("[GLOBALES]")) << "one section of each name";
        }
    }
}

// A file cut short at every length (as an old disk or a copy tool might leave it): every line
// that is whole comes back, a cut grid text is kept as save.ini.bad, and nothing crashes.
TEST(BadSave, TruncatedAtEveryLength) {
    const std::string real = real_save();
    const nlohmann::json full = restored_from(real);
    const size_t grid_at = real.find("objetos=") + 8;
    const size_t grid_end = real.find('\n', grid_at);
    for (size_t n = 0; n <= real.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const std::string cut = real.substr(0, n);
        TempDir dir;
        dir.write("save.ini", cut);
        sl::Session s(content(), defs(), dir.path(), 1);
        const nlohmann::json got = restored(s);
        if (dir.has("save.ini.bad")) {
            EXPECT_TRUE(dir.read("save.ini.bad") == cut);
        } else {
            EXPECT_TRUE(dir.read("save.ini") == cut);
        }
        const bool grid_whole = n >= grid_end;
        if (grid_whole) {
            EXPECT_EQ(got["grid"], full["grid"]);
        } else {
            EXPECT_EQ(got["grid"], restored_from("")["grid"]);
            if (n >= grid_at) {
                EXPECT_TRUE(dir.has("save.ini.bad")) << "a cut grid text is kept";
            }
        }
        // Every key whose line is whole is read back ("up" aside: a cut before the level statuses
        // lets the loader count the won level again from its found count).
        const sl::IniDoc doc = sl::IniDoc::parse(cut.substr(0, cut.rfind('\n') + 1));
        const sl::IniDoc all = sl::IniDoc::parse(real);
        for (const char* key : {"marcador", "level", "review", "lose", "ok", "no"}) {
            if (!doc.get("GLOBALES", key)) continue;
            const char* var = std::string(key) == "marcador" ? "score" : key;
            EXPECT_EQ(std::to_string(got["vars"][var].get<int>()), *all.get("GLOBALES", key)) << key;
        }
    }
}

// A save directory that cannot be made (its parent is a regular file; chmod would not stop root):
// the game plays on from memory and says once on standard error that it cannot save.
TEST(BadSave, UnwritableSaveDirectory) {
    TempDir dir;
    dir.write("file", "not a directory");
    testing::internal::CaptureStderr();
    {
        sl::Session s(content(), defs(), dir / "file" / "save", 3);
        Monkey m(s, 3, Profile{}, nullptr);
        for (int i = 0; i < 400; ++i) m.act();
        EXPECT_GT(m.saves(), 0u);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot write"), err.rfind("cannot write")) << "said once, not at every tap";
    EXPECT_EQ(read_file(dir / "file"), "not a directory");
}

// A full disk, simulated by a file-size limit (no mount needed): the write of the temporary
// file fails part way, the old file stays whole and no temporary file is left behind.
TEST(BadSave, FullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string real = real_save();
    dir.write("save.ini", real);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(10);
        sl::Session s(content(), defs(), dir.path(), 1);
        const bool ok = sl::replace_file_atomically(dir / "save.ini", real + "; more\n");
        Monkey m(s, 8, Profile{}, nullptr);
        for (int i = 0; i < 300; ++i) m.act();
        _exit(ok ? 11 : (m.saves() > 0 ? 0 : 12));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: the write did not fail, 12: no save tried";
    EXPECT_TRUE(dir.read("save.ini") == real) << "the old file stays whole";
    EXPECT_FALSE(has_temporary(dir));
    EXPECT_FALSE(dir.has("save.ini.bad"));
}

// ------------------------------------------------------------------------------- content

namespace {

// The content tables (every file at the top of the assets folder) copied for editing.
void copy_tables(const std::filesystem::path& to) {
    for (const auto& f : std::filesystem::directory_iterator(SL_SOURCE_ASSETS)) {
        if (f.is_regular_file()) std::filesystem::copy_file(f.path(), to / f.path().filename());
    }
}

// The file line of the first row whose first field is `first`.
int line_starting(const std::string& text, const std::string& first) {
    std::istringstream in(text);
    std::string l;
    for (int n = 1; std::getline(in, l); ++n) {
        if (l.rfind(first + "\t", 0) == 0) return n;
    }
    return 0;
}

// Replaces the whole line that starts with `first` and a tab.
std::string with_row(const std::string& text, const std::string& first, const std::string& row) {
    const size_t at = text.rfind("\n" + first + "\t") + 1;
    const size_t end = text.find('\n', at);
    return text.substr(0, at) + row + text.substr(end);
}

std::string load_error(const std::filesystem::path& dir) {
    try {
        const sl::Content c = sl::load_content(dir);
        sl::build_defs(c);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// A damaged or missing content table stops the start with an error that names the file and the
// line (or the row) at fault; nothing crashes.
TEST(BadContent, EachDamageGivesAClearStartUpError) {
    const std::string levels = read_file(std::filesystem::path(SL_SOURCE_ASSETS) / "levels.tsv");
    const std::string sprites = read_file(std::filesystem::path(SL_SOURCE_ASSETS) / "sprites.tsv");
    const std::string l5 = std::to_string(line_starting(levels, "5"));
    const std::string found_line = std::to_string(line_starting(sprites, "spr_found"));
    std::string crlf, sprites_crlf;
    for (char c : levels) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (char c : sprites.substr(0, sprites.size() - 1))
        sprites_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string credits = read_file(std::filesystem::path(SL_SOURCE_ASSETS) / "credits.tsv");
    const std::string settings = read_file(std::filesystem::path(SL_SOURCE_ASSETS) / "settings.txt");
    const std::filesystem::path photo = std::filesystem::path(SL_SOURCE_ASSETS) / "photos" / "level01.jpg";
    const std::filesystem::path picture = std::filesystem::path(SL_SOURCE_ASSETS) / "ui" / "spr_title.png";
    const std::string photo_text = read_file(photo), picture_text = read_file(picture);

    struct Case {
        const char* what;
        std::string file;
        std::string text;                // empty: the file is removed
        std::vector<std::string> error;  // parts of the message; none: the content loads
    };
    const Case cases[] = {
        {"no level table", "levels.tsv", "", {"levels.tsv", "cannot be read"}},
        {"no sprite table", "sprites.tsv", "", {"sprites.tsv", "cannot be read"}},
        {"a level row missing a field",
         "levels.tsv",
         with_row(levels, "5", "5\tspr_level05\t1\t20\t30\t40\t50\t60\t70\t80\t90"),
         {"levels.tsv:" + l5 + ":", "level row 5"}},
        {"a level out of sequence",
         "levels.tsv",
         with_row(levels, "5", "7\tspr_level05\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100"),
         {"levels.tsv:" + l5 + ":"}},
        {"a difference below the upper photo",
         "levels.tsv",
         with_row(levels, "5", "5\tspr_level05\t10\t300\t30\t40\t50\t60\t70\t80\t90\t100"),
         {"levels.tsv:" + l5 + ":", "difference 1"}},
        {"a position that is not a number",
         "levels.tsv",
         with_row(levels, "5", "5\tspr_level05\tx\t20\t30\t40\t50\t60\t70\t80\t90\t100"),
         {"levels.tsv:" + l5 + ":"}},
        {"a level missing",
         "levels.tsv",
         levels.substr(0, levels.rfind("\n50\t") + 1),
         {"levels.tsv", "expected 50 levels"}},
        {"a photo that is not in the sprite table",
         "levels.tsv",
         with_row(levels, "5", "5\tspr_nowhere\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100"),
         {"levels.tsv", "spr_nowhere"}},
        {"binary garbage in the level table",
         "levels.tsv",
         std::string("\x01\xFF\x00\x7F\n", 5) + levels,
         {"levels.tsv:1:"}},
        {"CRLF line ends", "levels.tsv", crlf, {}},
        {"a sprite row missing fields",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\t10"),
         {"sprites.tsv:" + found_line + ":"}},
        {"an unknown hit shape",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\t10\t10\t0\t0\tstar 5"),
         {"sprites.tsv:" + found_line + ":", "star"}},
        {"a circle without its radius",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\t10\t10\t0\t0\tcircle"),
         {"sprites.tsv:" + found_line + ":", "radius"}},
        {"a rectangle short of a side",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\t10\t10\t0\t0\trect 0 0 10"),
         {"sprites.tsv:" + found_line + ":", "l t r b"}},
        {"CRLF line ends and no final line end in the sprite table", "sprites.tsv", sprites_crlf, {}},
        {"a sprite size that is not a number",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\tten\t10\t0\t0\tnone"),
         {"sprites.tsv:" + found_line + ":"}},
        {"a sprite the game needs is missing",
         "sprites.tsv",
         with_row(sprites, "spr_found", "# removed"),
         {"sprites.tsv", "spr_found"}},
        {"a settings line without '='",
         "settings.txt",
         "# build settings\nstore_url https://example.org\n",
         {"settings.txt:2:"}},
        {"a setting given twice", "settings.txt", "a = 1\nb = 2\na = 3\n", {"settings.txt:3:", "a"}},
        {"a credit row missing fields", "credits.tsv", "# credits\n1\tsite\n", {"credits.tsv:2:"}},
        {"no credit table", "credits.tsv", "", {"credits.tsv", "cannot be read"}},
        {"a credit table one row short",
         "credits.tsv",
         credits.substr(0, credits.rfind("\n50\t") + 1),
         {"credits.tsv", "expected 50 credit rows, found 49"}},
        {"a sprite size of two billion",
         "sprites.tsv",
         with_row(sprites, "spr_found", "spr_found\tx.png\t2000000000\t10\t0\t0\tnone"),
         {"sprites.tsv:" + found_line + ":", "larger than the screen"}},
        {"a build setting that the promotion cannot use",
         "settings.txt",
         settings + "social_page = not an address\n",
         {"settings.txt", "social_page"}},
        {"a photo cut short",
         "photos/" + photo.filename().string(),
         photo_text.substr(0, photo_text.size() / 2),
         {photo.filename().string(), "cut short"}},
        {"a picture cut short",
         "ui/" + picture.filename().string(),
         picture_text.substr(0, picture_text.size() - 20),
         {picture.filename().string(), "cut short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        copy_tables(dir.path());
        if (c.text.empty()) {
            std::filesystem::remove(dir / c.file);
        } else {
            std::filesystem::create_directories((dir / c.file).parent_path());
            dir.write(c.file, c.text);
        }
        const std::string err = load_error(dir.path());
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err, "") << "the damage went unnoticed";
            for (const std::string& part : c.error) EXPECT_NE(err.find(part), std::string::npos) << err;
        }
    }
}

// The web page fetches its images by address, so its start does not look for them on disk.
TEST(BadContent, TheWebStartLeavesImagesToThePage) {
    TempDir dir;
    copy_tables(dir.path());
    const std::filesystem::path photo = std::filesystem::path(SL_SOURCE_ASSETS) / "photos" / "level01.jpg";
    std::filesystem::create_directories(dir / "photos");
    dir.write("photos/level01.jpg", read_file(photo).substr(0, 100));
    EXPECT_THROW(sl::load_content(dir.path()), std::runtime_error);
    EXPECT_NO_THROW(sl::load_content(dir.path(), sl::Content::ImageCheck::None));
}

// The same error reaches the player of every program, the desktop one too: on standard error,
// with status 2 (a settings fault used to end the desktop program with an abort, status 134).
TEST(BadContent, EveryProgramStopsWithTheErrorAndStatus2) {
    TempDir dir;
    copy_tables(dir.path());
    const std::string levels = dir.read("levels.tsv");
    const std::string settings = dir.read("settings.txt");
    dir.write("script.txt", "wait 1\n");
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string says;
    };
    const Case faults[] = {
        {"a level row", "levels.tsv", with_row(levels, "5", "5\tspr_level05\t1"),
         "levels.tsv:" + std::to_string(line_starting(levels, "5")) + ":"},
        {"a build setting", "settings.txt", settings + "social_page = not an address\n", "social_page"},
    };
    const std::string headless = " --headless --script " + (dir / "script.txt").string();
    for (const Case& c : faults) {
        for (const std::string& mode : {headless, std::string()}) {
            // A build without a window has no desktop program to try.
            if (mode.empty() && SL_EXE_HAS_WINDOW == 0) continue;
            SCOPED_TRACE(std::string(c.what) + (mode.empty() ? ", desktop" : ", headless"));
            TempDir copy;
            copy_tables(copy.path());
            copy.write(c.file, c.text);
            const std::string cmd = "SDL_VIDEODRIVER=dummy " + std::string(SL_EXE) + mode + " --save-dir " +
                                    (copy / "save").string() + " --assets " + copy.path().string() + " 2>" +
                                    (copy / "err.txt").string();
            const int status = std::system(cmd.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 2);
            const std::string err = copy.read("err.txt");
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
}
