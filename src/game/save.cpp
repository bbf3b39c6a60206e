#include "game/save.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "game/game.hpp"

namespace sl {

namespace {

constexpr const char* kGlobal = "GLOBALES";
constexpr const char* kData = "Datos";

std::string level_key(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

bool parse_whole(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc{} && p == e && b != e;
}

struct Rule {
    const char* key;
    Var GameState::*var;
    long long lo, hi;
};

// The loader's order and each key's sound range.
constexpr long long kMany = 2'000'000'000;
const Rule kRules[] = {
    {"review", &GameState::review, 0, kMany}, {"vibrar", &GameState::vibrar, 0, 1},
    {"mute", &GameState::mute, 0, 1},         {"sonido", &GameState::sonido, 0, 1},
    {"musica", &GameState::musica, 0, 1},     {"level", &GameState::level, 1, 51},
    {"hint", &GameState::hint, 0, kMany},     {"ok", &GameState::ok, 0, 250},
    {"no", &GameState::no, 0, kMany},         {"up", &GameState::up, 0, 50},
    {"lose", &GameState::lose, 0, kMany},
};

}  // namespace

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

// Brings the grid in line with itself where the right value can be told: on a level not
// completed, fewer than five counted must be what its found flags say (otherwise further finds
// count past five, or a level with every flag set can never be won). Five counted on a level
// not marked completed is a win cut short before its save, whose flags a replay may since have
// cleared; a completed level's flags are those of its replay. Returns the levels mended.
std::vector<int> mend_grid(Game& g) {
    std::vector<int> mended;
    for (int n = 1; n <= Grid::kRows; ++n) {
        const int r = n - 1;
        int flags = 0;
        for (int c = 0; c < 5; ++c) flags += g.s.grid.get(r, Grid::kFound0 + c);
        const int count = g.s.grid.get(r, Grid::kCount);
        if (g.s.nivel[static_cast<size_t>(n)] == 2 || count == 5) continue;
        if (count != flags) {
            g.s.grid.set(r, Grid::kCount, flags);
            mended.push_back(n);
        }
    }
    return mended;
}

}  // namespace

void load_save(Game& g) {
    IniStore& ini = g.pf.ini;
    g.save_notice = {};
    ini.open(kSaveFile);
    const IniHealth health = ini.health();
    // What was damaged, in plain words; and the keys to leave out when the file is mended.
    std::vector<std::string> damage;
    std::vector<std::string> bad_keys;
    bool bad_grid = false;
    // Lines the reader could not take, or a file beyond the size limit.
    if (health.state == IniHealth::State::Damaged) damage.push_back(health.detail);
    bool any_key = false;
    // Reads one number; false when it is absent or damaged (then the start value stays).
    auto read = [&](const std::string& key, long long lo, long long hi, long long& out) {
        const auto text = ini.read(kGlobal, key);
        if (!text) return false;
        any_key = true;
        if (!parse_whole(*text, out) || out < lo || out > hi) {
            bad_keys.push_back(key);
            return false;
        }
        return true;
    };
    long long v = 0;
    if (read("marcador", -kMany, kMany, v)) g.score = static_cast<int>(v);
    for (const Rule& r : kRules) {
        if (read(r.key, r.lo, r.hi, v)) g.s.*(r.var) = static_cast<int>(v);
    }
    for (int n = 1; n <= 61; ++n) {
        if (read(level_key(n), 1, 2, v)) g.s.nivel[static_cast<size_t>(n)] = static_cast<int>(v);
    }
    long long taught = 0;
    read("taught", 0, 1, taught);
    if (const auto text = ini.read(kData, "objetos")) {
        any_key = true;
        if (auto grid = Grid::from_text(*text)) {
            g.s.grid = *grid;
        } else {
            bad_grid = true;
            damage.emplace_back("the progress grid");
        }
    }
    if (!bad_keys.empty()) {
        std::vector<std::string> quoted;
        quoted.reserve(bad_keys.size());
        for (const auto& k : bad_keys) quoted.push_back('"' + k + '"');
        damage.push_back((bad_keys.size() == 1 ? "the value of " : "the values of ") + joined(quoted));
    }
    // A grid that contradicts itself would be written back by play and refused at the next
    // launch, so it is mended here, where the right value is known.
    const std::vector<int> mended = mend_grid(g);
    if (!mended.empty()) {
        std::vector<std::string> levels;
        levels.reserve(mended.size());
        for (int n : mended) levels.push_back(std::to_string(n));
        damage.push_back("the found count of level" + std::string(mended.size() == 1 ? " " : "s ") +
                         joined(levels));
    }
    // Every write leaves at least one key, so a file without any (another encoding, garbage, a
    // file emptied by the disk) is damaged too.
    const bool readable = health.state == IniHealth::State::Fine || health.state == IniHealth::State::Damaged;
    if (readable && !any_key && ini.exists(kSaveFile) && damage.empty())
        damage.emplace_back("it holds nothing the game can read");

    using Notice = SaveNotice::Kind;
    switch (health.state) {
        case IniHealth::State::Unreadable:
            g.save_notice = {Notice::Unreadable, {}};
            ini.warn("cannot read the save file " + health.detail +
                     "; it is left as it is, and this game's progress is kept in memory only");
            break;
        case IniHealth::State::Locked:
            g.save_notice = {Notice::Locked, {}};
            ini.warn(health.detail + "; this one plays from memory and keeps nothing");
            break;
        case IniHealth::State::NoFolder:
            g.save_notice = {Notice::NoFolder, {}};
            ini.warn(health.detail +
                     " (set HOME or XDG_DATA_HOME, or give --save-dir DIR); progress is kept in "
                     "memory only");
            break;
        default:
            if (damage.empty()) break;
            // The damaged file is kept before anything replaces it; then it is mended: written
            // again without what could not be read, so the same damage is not found at every launch.
            const IniBackup copy = ini.back_up(kSaveFile);
            if (copy.name.empty()) {
                g.save_notice = {Notice::DamagedNoCopy, {}};
                ini.warn("the save file is damaged (" + joined(damage) +
                         ") and no copy of it could be kept: it is left as it is, and progress is kept in "
                         "memory only");
                break;
            }
            if (copy.fresh) {
                g.save_notice = {Notice::Damaged, copy.name};
                ini.warn("the save file was damaged (" + joined(damage) + "); a copy was kept as " +
                         copy.name);
            }
            if (!any_key) {
                // Nothing in it could be read, and a copy is kept: a fresh start.
                ini.remove(kSaveFile);
                break;
            }
            for (const auto& k : bad_keys) ini.erase(kGlobal, k);
            if (bad_grid) ini.erase(kData, "objetos");
            if (!mended.empty()) ini.write(kData, "objetos", g.s.grid.text());
            break;
    }
    ini.close();
    // A save from before the lesson existed, or one whose value is damaged, has no word on it:
    // a save that shows play has had its first play.
    g.s.taught = taught == 1 || shows_play(g);
    // A level whose five differences are all recorded was won, even when the game ended before
    // the save after the win (which records the level as completed): count it as completed, as
    // the play button and the level select already do, so its finds are never counted twice.
    for (int n = 1; n <= Grid::kRows; ++n) {
        if (g.s.grid.get(n - 1, Grid::kCount) == 5 && g.s.nivel[static_cast<size_t>(n)] == 1) {
            g.s.nivel[static_cast<size_t>(n)] = 2;
            if (g.s.up < Grid::kRows) g.s.up += 1;
        }
    }
}

bool shows_play(const Game& g) {
    const GameState& s = g.s;
    if (g.score != 0 || s.ok > 0 || s.no > 0 || s.hint > 0 || s.up > 0 || s.lose > 0 || s.level > 1)
        return true;
    for (int n = 1; n <= Grid::kRows; ++n) {
        if (s.nivel_of(n) == 2) return true;
        for (int c = 0; c < Grid::kCols; ++c) {
            if (s.grid.get(n - 1, c) != 0) return true;
        }
    }
    return false;
}

void save_keys(Game& g, std::initializer_list<std::string_view> keys) {
    IniStore& ini = g.pf.ini;
    ini.open(kSaveFile);
    for (std::string_view key : keys) {
        if (key == "objetos") {
            ini.write(kData, "objetos", g.s.grid.text());
        } else if (key == "marcador") {
            ini.write(kGlobal, "marcador", g.score);
        } else if (key == "taught") {
            ini.write(kGlobal, "taught", g.s.taught ? 1 : 0);
        } else if (key.size() == 2 && key[0] >= '0' && key[0] <= '9') {
            const int n = (key[0] - '0') * 10 + (key[1] - '0');
            ini.write(kGlobal, key, g.s.nivel_of(n));
        } else {
            for (const auto& named : GameState::kNamed) {
                if (key == named.name) {
                    ini.write(kGlobal, key, static_cast<int>(g.s.*(named.var)));
                    break;
                }
            }
        }
    }
    ini.close();
}

void save_after_win(Game& g) {
    IniStore& ini = g.pf.ini;
    ini.open(kSaveFile);
    ini.write(kGlobal, "marcador", g.score);
    ini.write(kGlobal, "level", static_cast<int>(g.s.level));
    ini.write(kGlobal, "review", static_cast<int>(g.s.review));
    ini.write(kGlobal, "up", static_cast<int>(g.s.up));
    ini.write(kGlobal, "lose", static_cast<int>(g.s.lose));
    ini.write(kData, "objetos", g.s.grid.text());
    for (int n = 1; n <= 61; ++n) ini.write(kGlobal, level_key(n), g.s.nivel_of(n));
    ini.close();
}

}  // namespace sl
