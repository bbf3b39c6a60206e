// Content delivered with the game, read once at start.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprites.hpp"
#include "game/art_density.hpp"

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
    std::map<std::string, unsigned> densities;    // art file -> the densities it is drawn at
    std::filesystem::path dir;                    // where it was read from; images load from here

    const LevelRow* level(int n) const {
        return n >= 1 && n <= static_cast<int>(levels.size()) ? &levels[static_cast<size_t>(n - 1)] : nullptr;
    }
    const Credit* credit(int n) const {
        return n >= 1 && n <= static_cast<int>(credits.size()) ? &credits[static_cast<size_t>(n - 1)]
                                                               : nullptr;
    }
    // The densities `file` is drawn at (density_bit(k) for each); 1x only for a file not listed.
    unsigned densities_of(const std::string& file) const {
        auto it = densities.find(file);
        return it == densities.end() ? kOnly1x : it->second | kOnly1x;
    }
    std::string setting(std::string_view key) const {
        auto it = settings.find(std::string(key));
        return it == settings.end() ? std::string() : it->second;
    }

    // Which images load() checks for a cut-short end: the ones present under dir, or none (the
    // web page fetches its images by address; they are never in its file system).
    enum class ImageCheck { Present, None };

    // Reads every content file under dir. Throws std::runtime_error naming the file and line.
    static Content load(const std::filesystem::path& dir, ImageCheck images = ImageCheck::Present);
};

// Parsers, separate for tests and fuzzing. Each throws std::runtime_error "FILE:LINE: ...".
std::vector<LevelRow> parse_levels(std::string_view text, std::string_view source = "levels.tsv");
std::vector<Credit> parse_credits(std::string_view text, std::string_view source = "credits.tsv");
std::map<std::string, std::string> parse_settings(std::string_view text,
                                                  std::string_view source = "settings.ini");
// densities.tsv: an art file and the densities (2 to kMostDensity) of its variants per line.
std::map<std::string, unsigned> parse_densities(std::string_view text,
                                                std::string_view source = "densities.tsv");

// Where a program at exe looks for its assets, in order: PREFIX/share/second-look for a program
// in PREFIX/bin or PREFIX/games (installed), "assets" beside the program (the build tree lays
// them out so), then env (SECOND_LOOK_ASSETS) when it is set. exe is the program's real path.
std::vector<std::filesystem::path> assets_dir_candidates(const std::filesystem::path& exe, const char* env);

// The first candidate that holds the assets (its sprites.tsv), for the running program
// (/proc/self/exe); empty when there is none. Never the source tree.
std::filesystem::path find_assets_dir(const std::vector<std::filesystem::path>& candidates);
std::filesystem::path default_assets_dir();

}  // namespace sl
