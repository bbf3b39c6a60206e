// Content delivered with the game, read once at start.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprites.hpp"

namespace sl {

struct LevelRow {
    std::string image;
    std::array<std::array<int, 2>, 5> spots{};  // upper-photo position of differences 1-5
};

struct Credit {
    std::string site, author, url, licence;
};

struct Content {
    SpriteTable sprites;
    std::vector<LevelRow> levels;                 // index 0 is level 1
    std::vector<Credit> credits;                  // index 0 is level 1; may be shorter
    std::map<std::string, std::string> settings;  // build settings: links, advertising
    std::filesystem::path dir;                    // where it was read from; images load from here

    const LevelRow* level(int n) const {
        return n >= 1 && n <= static_cast<int>(levels.size()) ? &levels[static_cast<size_t>(n - 1)] : nullptr;
    }
    const Credit* credit(int n) const {
        return n >= 1 && n <= static_cast<int>(credits.size()) ? &credits[static_cast<size_t>(n - 1)]
                                                               : nullptr;
    }
    std::string setting(std::string_view key) const {
        auto it = settings.find(std::string(key));
        return it == settings.end() ? std::string() : it->second;
    }

    // Reads every content file under dir. Throws std::runtime_error naming the file and line.
    static Content load(const std::filesystem::path& dir);
};

// Parsers, separate for tests and fuzzing. Each throws std::runtime_error "FILE:LINE: ...".
std::vector<LevelRow> parse_levels(std::string_view text, std::string_view source = "levels.tsv");
std::vector<Credit> parse_credits(std::string_view text, std::string_view source = "credits.tsv");
std::map<std::string, std::string> parse_settings(std::string_view text,
                                                  std::string_view source = "settings.ini");

// The assets folder: SECOND_LOOK_ASSETS, else beside the executable, else the source tree's.
std::filesystem::path default_assets_dir(const char* argv0);

}  // namespace sl
