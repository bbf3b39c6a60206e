/*
 * Turns the text files of an assets folder into one checked Content, and finds that folder. Each
 * table is read whole, then cut into numbered lines and fields by a parser that throws at the
 * first fault, so a Content that load() returns has passed the checks made here. The order in
 * load() matters: the sprite table comes first because level images are looked up in it, and the
 * levels come before the credits, whose count must match theirs. The parsers take text, not paths,
 * and touch no files.
 */
#include "game/content.hpp"

#include "engine/table_text.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sl {

namespace {

// Accepts an optional minus and decimal digits, nothing else: no plus sign, space or trailing
// text. The limit of 9 characters keeps the value at or below 999999999, which fits a 32-bit int,
// so std::stoi cannot throw here. out changes only on success.
bool to_int(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') return false;
    }
    out = std::stoi(s);
    return true;
}

// Lines of a table file with their numbers, without comments and blank lines.
template <class F>
void each_line(std::string_view text, F f) {
    // Counts the skipped lines too, so the number passed to f matches the one a text editor shows.
    // Only a '#' in the first column starts a comment; a line holding just spaces still reaches f.
    int n = 0;
    for_each_line(text, [&](std::string_view l) {
        ++n;
        if (l.empty() || l[0] == '#') return;
        f(n, std::string(l));
    });
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A unique_ptr does not call its deleter on null, so after a failed open the caller only has to
// test the result.
File open_file(const std::filesystem::path& p) {
    return {std::fopen(p.c_str(), "rb"), &std::fclose};
}

std::string read_file(const std::filesystem::path& p) {
    const File f = open_file(p);
    if (!f) throw std::runtime_error(p.string() + ": cannot be read");
    std::string out;
    char buf[16384];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f.get())) > 0;) out.append(buf, got);
    // fread returns 0 both at the end and on a failure; without this test a read error would pass
    // for a shorter file.
    if (std::ferror(f.get())) throw std::runtime_error(p.string() + ": cannot be read");
    return out;
}

}  // namespace

std::vector<LevelRow> parse_levels(std::string_view text, std::string_view source) {
    std::vector<LevelRow> rows;
    each_line(text, [&](int n, const std::string& line) {
        const auto f = split_fields(line, '\t');
        const std::string row = "level row " + std::to_string(rows.size() + 1);
        if (f.size() != 12) table_error(source, n, row + ": expected level, image and five x y pairs");
        int level = 0;
        // Rows must run 1, 2, 3 with no gap or repeat, because Content::level(n) takes row n - 1
        // without looking at a stored number. With 3 rows read, only 4 is accepted next.
        if (!to_int(f[0], level) || level != static_cast<int>(rows.size()) + 1) {
            table_error(source, n, row + ": level number out of sequence");
        }
        LevelRow r;
        r.image = f[1];
        for (size_t k = 0; k < 5; ++k) {
            int x = 0, y = 0;
            // Pair k sits in fields 2 + 2k and 3 + 2k: k = 0 reads fields 2 and 3, k = 4 reads 10
            // and 11, the last of the 12.
            if (!to_int(f[2 + 2 * k], x) || !to_int(f[3 + 2 * k], y)) {
                table_error(source, n, row + ": difference " + std::to_string(k + 1) + " is not a position");
            }
            // The upper bounds are exclusive: x from 0 to 479 and y from 8 to 243 pass.
            if (x < 0 || x >= 480 || y < 8 || y >= 244) {
                table_error(source, n,
                            row + ": difference " + std::to_string(k + 1) + " lies outside the upper photo");
            }
            r.spots[k] = {x, y};
        }
        rows.push_back(std::move(r));
    });
    if (rows.size() != 50) table_error(source, 0, "expected 50 levels, found " + std::to_string(rows.size()));
    return rows;
}

std::vector<Credit> parse_credits(std::string_view text, std::string_view source) {
    std::vector<Credit> rows;
    each_line(text, [&](int n, const std::string& line) {
        const auto f = split_fields(line, '\t');
        int level = 0;
        // Fields after the fifth are ignored, whereas a level row must have its exact count. The
        // number of rows is not checked here; load() compares it with the levels.
        if (f.size() < 5 || !to_int(f[0], level))
            table_error(source, n, "expected level, site, author, url, licence");
        if (level != static_cast<int>(rows.size()) + 1)
            table_error(source, n, "level number out of sequence");
        rows.push_back({f[1], f[2], f[3], f[4]});
    });
    return rows;
}

std::map<std::string, std::string> parse_settings(std::string_view text, std::string_view source) {
    std::map<std::string, std::string> out;
    each_line(text, [&](int n, const std::string& line) {
        // The first '=' splits the line, so a value may hold others: "link = a?b=c" gives the key
        // "link" and the value "a?b=c". An empty value is accepted.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) table_error(source, n, "expected key = value");
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
            size_t i = 0;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            return s.substr(i);
        };
        std::string key = trim(line.substr(0, eq));
        if (key.empty()) table_error(source, n, "empty key");
        // Keys are compared after trimming, so "a=1" and "a = 2" clash.
        if (out.contains(key)) table_error(source, n, "key given twice: " + key);
        out[key] = trim(line.substr(eq + 1));
    });
    return out;
}

std::map<std::string, unsigned> parse_densities(std::string_view text, std::string_view source) {
    std::map<std::string, unsigned> out;
    each_line(text, [&](int n, const std::string& line) {
        const auto f = split_fields(line, '\t');
        if (f.size() != 2 || f[0].empty()) table_error(source, n, "expected file and densities");
        if (out.contains(f[0])) table_error(source, n, "file given twice: " + f[0]);
        unsigned have = kOnly1x;
        // Exactly one space separates densities: a doubled or trailing space yields an empty
        // piece, which to_int refuses. "2 3" gives 2 | 4 | 8 = 14. Density 1 is implied and may
        // not be listed; a repeated density just sets its bit again.
        for (const auto& k : split_fields(f[1], ' ')) {
            int d = 0;
            if (!to_int(k, d) || d < 2 || d > kMostDensity)
                table_error(source, n,
                            "'" + k + "' is not a density from 2 to " + std::to_string(kMostDensity));
            have |= density_bit(d);
        }
        out[f[0]] = have;
    });
    return out;
}

namespace {

// A photo or picture cut short (a copy interrupted, a disk that lost its end) decodes as grey
// with no word: each image present must end as its format ends. Files not present are left to
// the renderer (the web fetches its art when it is needed).
void check_images(const Content& c) {
    for (size_t i = 0; i < c.sprites.size(); ++i) {
        const std::string& file = c.sprites.at(static_cast<SpriteId>(i)).file;
        const bool jpeg = file.size() > 4 &&
                          (file.substr(file.size() - 4) == ".jpg" || file.substr(file.size() - 5) == ".jpeg");
        const bool png = file.size() > 4 && file.substr(file.size() - 4) == ".png";
        if (!jpeg && !png) continue;
        const File in = open_file(c.dir / file);
        // A file that cannot be opened counts as not present and is passed over.
        if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) continue;
        const long size = std::ftell(in.get());
        // Only the last 64 bytes are read, or the whole file when it is shorter, so the cost does
        // not grow with the image. An empty file leaves end empty and is reported as cut short.
        const long tail = std::min<long>(size, 64);
        std::string end(static_cast<size_t>(std::max<long>(tail, 0)), '\0');
        if (tail > 0 && std::fseek(in.get(), size - tail, SEEK_SET) == 0)
            end.resize(std::fread(end.data(), 1, end.size(), in.get()));
        // JPEG: the end-of-image marker (a few bytes of padding may follow it); PNG: the IEND chunk.
        const bool whole =
            jpeg ? end.find("\xFF\xD9") != std::string::npos : end.find("IEND") != std::string::npos;
        if (!whole)
            throw std::runtime_error((c.dir / file).string() +
                                     ": the image is cut short (its end is missing)");
    }
}

}  // namespace

Content Content::load(const std::filesystem::path& dir, ImageCheck images) {
    Content c;
    c.dir = dir;
    c.sprites = SpriteTable::parse(read_file(dir / "sprites.tsv"), (dir / "sprites.tsv").string());
    c.levels = parse_levels(read_file(dir / "levels.tsv"), (dir / "levels.tsv").string());
    // Checked while loading, so that a misspelt image name stops the start and not a later level.
    for (const LevelRow& r : c.levels) {
        if (c.sprites.find(r.image) == kNoSprite) {
            throw std::runtime_error((dir / "levels.tsv").string() + ": image " + r.image +
                                     " is not in sprites.tsv");
        }
    }
    // One photo credit per level: the credits screen and the message after each level need them all.
    c.credits = parse_credits(read_file(dir / "credits.tsv"), (dir / "credits.tsv").string());
    if (c.credits.size() != c.levels.size()) {
        table_error((dir / "credits.tsv").string(), 0,
                    "expected " + std::to_string(c.levels.size()) + " credit rows, found " +
                        std::to_string(c.credits.size()));
    }
    if (images == ImageCheck::Present) check_images(c);
    // Without the table the art is drawn at 1x everywhere.
    if (std::filesystem::exists(dir / "densities.tsv"))
        c.densities = parse_densities(read_file(dir / "densities.tsv"), (dir / "densities.tsv").string());
    // Optional: without the file, setting() returns an empty string for every key. A file that is
    // there but malformed still throws.
    if (std::filesystem::exists(dir / "settings.txt")) {
        c.settings = parse_settings(read_file(dir / "settings.txt"), (dir / "settings.txt").string());
    }
    return c;
}

std::vector<std::filesystem::path> assets_dir_candidates(const std::filesystem::path& exe, const char* env) {
    std::vector<std::filesystem::path> out;
    // /usr/games/x gives /usr/share/second-look, then /usr/games/assets. An empty exe skips both
    // and leaves env alone.
    if (!exe.empty()) {
        const auto dir = exe.parent_path();
        out.push_back(dir.parent_path() / "share" / "second-look");
        out.push_back(dir / "assets");
    }
    // Added last, so the variable counts only when neither folder found from the program's path
    // holds the assets.
    if (env && *env) out.emplace_back(env);
    return out;
}

std::filesystem::path find_assets_dir(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& dir : candidates) {
        // The error_code form does not throw on a file system error: a folder that is missing or
        // cannot be examined just passes the search to the next one.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "sprites.tsv", ec)) return dir;
    }
    return {};
}

std::filesystem::path default_assets_dir() {
    std::error_code ec;
    // The real file of the running program, whatever name or link started it.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    // If the link could not be resolved, an empty path is passed on, and only the environment
    // variable is tried.
    return find_assets_dir(
        assets_dir_candidates(ec ? std::filesystem::path() : exe, std::getenv("SECOND_LOOK_ASSETS")));
}

}  // namespace sl
