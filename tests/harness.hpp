// Test harness: the real game content, a headless session on a fresh save directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "backends/headless/script.hpp"
#include "backends/headless/session.hpp"
#include "defs/defs.hpp"

namespace sltest {

inline const sl::Content& content() {
    static const sl::Content c = sl::Content::load(SL_SOURCE_ASSETS);
    return c;
}

// Where difference k (1-5) of a level stands on the upper photo.
inline std::array<int, 2> spot(int level, int k) {
    return content().level(level)->spots[static_cast<size_t>(k - 1)];
}

inline const sl::GameDefs& defs() {
    static const auto d = sl::build_defs(content());
    return *d;
}

class TempDir {
public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "sl-test-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
        path_ = t;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& f) const { return path_ / f; }

    void write(const std::string& file, const std::string& text) const {
        std::ofstream(path_ / file, std::ios::binary) << text;
    }
    std::string read(const std::string& file) const {
        std::ifstream in(path_ / file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool has(const std::string& file) const { return std::filesystem::exists(path_ / file); }

private:
    std::filesystem::path path_;
};

// A headless game on its own save directory.
struct Play {
    TempDir dir;
    std::unique_ptr<sl::Session> s;

    explicit Play(const std::string& save_ini = {}, std::uint64_t seed = 1, const std::string& lang = "en") {
        if (!save_ini.empty()) dir.write("save.ini", save_ini);
        s = std::make_unique<sl::Session>(content(), defs(), dir.path(), seed, lang);
    }
    sl::Game& g() { return s->game(); }
    // Runs script lines (the runner's format) and returns the last dump, if any.
    nlohmann::json run(const std::string& script) {
        std::ostringstream out;
        sl::RunOptions opts;
        for (const auto& line : sl::parse_script(script)) sl::run_line(*s, line, out, opts);
        std::istringstream in(out.str());
        std::string l, last;
        while (std::getline(in, l)) last = l;
        return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
    }
    // Past the splash, on the main menu.
    void to_menu() { s->wait(121); }
    // From the main menu straight to the play screen of `level`.
    void open_level(int level) {
        to_menu();
        g().s.level = level;
        g().go_to("room_level");
        s->wait(1);
        ASSERT_EQ(g().screen().name, "room_level");
    }
    // A tap on difference k of the level, on its upper or lower copy.
    void find(int level, int k, bool lower = false) {
        auto [x, y] = spot(level, k);
        s->tap(x, lower ? y + 244 : y);
    }
};

}  // namespace sltest
