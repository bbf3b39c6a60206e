// The save file stays plain INI: Python's configparser reads every key the game writes, and the
// game reads a file that configparser has edited and written back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "env.hpp"
#include "monkey.hpp"
#include "platform/ini.hpp"

using namespace reltest;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Runs a Python program on a file; returns its standard output, or nullopt when it failed.
std::optional<std::string> python(const TempDir& dir, const std::string& program, const std::string& file) {
    dir.write("prog.py", program);
    const std::string cmd = std::string(kPython) + " " + (dir / "prog.py").string() + " " + file + " >" +
                            (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "python failed: " << dir.read("err.txt");
        return std::nullopt;
    }
    return dir.read("out.txt");
}

// Every section and key as configparser sees them (keys kept in their letter case).
const char* const kReadAll = R"(import configparser, json, sys
c = configparser.ConfigParser()
c.optionxform = str
with open(sys.argv[1], encoding="utf-8") as f:
    c.read_file(f)
print(json.dumps({s: dict(c[s]) for s in c.sections()}))
)";

// Sets two values and writes the file back in configparser's own layout.
const char* const kEdit = R"(import configparser, sys
c = configparser.ConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
c["GLOBALES"]["marcador"] = "4242"
c["GLOBALES"]["sonido"] = "0"
with open(sys.argv[1], "w", encoding="utf-8") as f:
    c.write(f)
)";

// The file as the game's own reader sees it, in the same form (the text IniDoc writes back has
// one "key=value" line per key).
nlohmann::json as_game_reads(const std::string& text) {
    nlohmann::json out = nlohmann::json::object();
    std::string section;
    std::istringstream in(sl::IniDoc::parse(text).text());
    for (std::string l; std::getline(in, l);) {
        if (l.empty()) continue;
        if (l[0] == '[') {
            section = l.substr(1, l.size() - 2);
            out[section] = nlohmann::json::object();
        } else {
            const size_t eq = l.find('=');
            out[section][l.substr(0, eq)] = l.substr(eq + 1);
        }
    }
    return out;
}

// A save with every kind of key, rewritten by the game: a random session from a save with progress.
std::string played_save(const TempDir& dir) {
    std::mt19937_64 rng(21);
    dir.write("save.ini", random_save(rng));
    sl::Session s(content(), defs(), dir.path(), 21);
    Monkey m(s, 21, Profile{}, nullptr);
    for (int i = 0; i < 600; ++i) m.act();
    EXPECT_GT(m.saves(), 0u) << "the file was written by the game";
    return dir.read("save.ini");
}

bool have_python() {
    return std::filesystem::exists(kPython) &&
           std::system((std::string(kPython) + " -c 'import configparser'").c_str()) == 0;
}

}  // namespace

TEST(Interop, ConfigparserReadsEveryKeyTheGameWrites) {
    if (!have_python()) GTEST_SKIP() << kPython << " with configparser is not installed";
    TempDir dir;
    const std::string text = played_save(dir);
    const auto out = python(dir, kReadAll, (dir / "save.ini").string());
    ASSERT_TRUE(out);
    const nlohmann::json seen = nlohmann::json::parse(*out);
    EXPECT_EQ(seen, as_game_reads(text));
    EXPECT_EQ(seen["GLOBALES"].size(), 73u) << "12 numbers and 61 level statuses";
    EXPECT_EQ(seen["Datos"]["objetos"].get<std::string>().size(), 449u);
}

TEST(Interop, TheGameReadsAFileConfigparserEdited) {
    if (!have_python()) GTEST_SKIP() << kPython << " with configparser is not installed";
    TempDir dir;
    played_save(dir);
    nlohmann::json before;
    {
        sl::Session s(content(), defs(), dir.path(), 1);
        before = s.dump();
    }
    ASSERT_TRUE(python(dir, kEdit, (dir / "save.ini").string()));
    EXPECT_NE(dir.read("save.ini").find("marcador = 4242"), std::string::npos) << "configparser's own layout";

    sl::Session s(content(), defs(), dir.path(), 1);
    nlohmann::json after = s.dump();
    EXPECT_FALSE(dir.has("save.ini.bad"));
    EXPECT_EQ(after["vars"]["score"], 4242);
    EXPECT_EQ(after["vars"]["sonido"], 0);
    before["vars"]["score"] = 4242;
    before["vars"]["sonido"] = 0;
    EXPECT_EQ(after["vars"], before["vars"]);
    EXPECT_EQ(after["grid"], before["grid"]);
    EXPECT_EQ(after["nivel"], before["nivel"]);

    // The game writes over configparser's layout, and configparser still reads the result.
    Monkey m(s, 2, Profile{}, nullptr);
    for (int i = 0; i < 200 && m.saves() == 0; ++i) m.act();
    ASSERT_GT(m.saves(), 0u);
    const auto out = python(dir, kReadAll, (dir / "save.ini").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(nlohmann::json::parse(*out), as_game_reads(dir.read("save.ini")));
}
