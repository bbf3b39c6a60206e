// Two real games on one save folder, both saving as fast as they can: the first holds the folder,
// the second says so and keeps nothing, and the file ends with every find of the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "env.hpp"
#include "platform/ini.hpp"

using namespace reltest;

namespace {

// Levels 1 to `levels` won one after another, each after `misses` misses: every tap on the
// photos is a save, and so is every win. The play starts after `idle` frames on the main menu
// (so that both games are running by then); `answer` first when the game opens with a message.
std::string play_script(int levels, int misses, int idle, bool answer) {
    std::string s = "dump\nwait 121\n";
    if (answer) s += "answer ok\n";
    s += "wait " + std::to_string(idle) + "\ntap 240 300\nwait 12\n";  // play
    for (int level = 1; level <= levels; ++level) {
        for (int m = 0; m < misses; ++m) s += "tap 5 240\n";  // near the left edge of the upper photo
        for (int k = 1; k <= 5; ++k) {
            const auto p = sltest::spot(level, k);
            s += "tap " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n";
        }
        s += "wait 200\ntap 240 263\nwait 12\n";  // the win panel's next
    }
    return s + "dump\n";
}

struct Running {
    std::FILE* out = nullptr;
    std::string first_line() {
        std::string line;
        for (int c; (c = std::fgetc(out)) != EOF && c != '\n';) line += static_cast<char>(c);
        return line;
    }
    std::string rest_and_status(int& status) {
        std::string text;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
        status = pclose(out);
        return text;
    }
};

Running start(const std::filesystem::path& script, const std::filesystem::path& save,
              const std::filesystem::path& err) {
    const std::string cmd = std::string(SL_EXE) + " --headless --script " + script.string() + " --save-dir " +
                            save.string() + " 2>" + err.string();
    return {popen(cmd.c_str(), "r")};
}

std::string last_line(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

TEST(TwoInstances, TheFirstHoldsTheFolderAndKeepsEveryFind) {
    const int rounds = static_cast<int>(env_number("SL_TWO_INSTANCE_ROUNDS", 3));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        std::filesystem::create_directory(dir / "save");
        // The first waits long enough for the second to start (a few thousand frames are a few
        // tenths of a second here); the second misses twice on every level, the first never.
        write_file(dir / "a.txt", play_script(5, 0, 6000, false));
        write_file(dir / "b.txt", play_script(5, 2, 4000, true));

        Running a = start(dir / "a.txt", dir / "save", dir / "a.err");
        ASSERT_TRUE(a.out);
        // The first dump comes after the game has started, so it holds the folder by then.
        ASSERT_EQ(a.first_line().substr(0, 1), "{");
        Running b = start(dir / "b.txt", dir / "save", dir / "b.err");
        ASSERT_TRUE(b.out);
        int status_b = 0, status_a = 0;
        const std::string out_b = b.rest_and_status(status_b);
        const std::string out_a = a.rest_and_status(status_a);
        EXPECT_EQ(status_a, 0) << read_file(dir / "a.err");
        EXPECT_EQ(status_b, 0) << read_file(dir / "b.err");
        EXPECT_NE(read_file(dir / "b.err").find("another copy of the game is running"), std::string::npos)
            << read_file(dir / "b.err");

        const auto a_end = nlohmann::json::parse(last_line(out_a));
        const auto b_end = nlohmann::json::parse(last_line(out_b));
        const auto doc = sl::IniDoc::parse(read_file(dir / "save" / "save.ini"));
        ASSERT_TRUE(doc.get("Datos", "objetos"));
        sl::Grid a_grid;
        for (int r = 0; r < sl::Grid::kRows; ++r)
            for (int c = 0; c < sl::Grid::kCols; ++c) a_grid.set(r, c, a_end["grid"][r][c].get<int>());
        EXPECT_EQ(*doc.get("Datos", "objetos"), a_grid.text());
        for (int level = 1; level <= 5; ++level)
            EXPECT_EQ(a_grid.get(level - 1, sl::Grid::kCount), 5) << level;
        EXPECT_EQ(*doc.get("GLOBALES", "marcador"), std::to_string(a_end["vars"]["score"].get<int>()));
        EXPECT_EQ(*doc.get("GLOBALES", "ok"), "25");
        EXPECT_EQ(*doc.get("GLOBALES", "05"), "2");
        EXPECT_EQ(doc.get("GLOBALES", "no"), nullptr) << "no save of the second reached the file";
        EXPECT_EQ(b_end["vars"]["ok"], 25) << "the second played as well, from memory";
        EXPECT_EQ(b_end["vars"]["no"], 10);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "save"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"save.ini", "save.lock"}));
    }
}
