#include "game/save.hpp"

#include <charconv>
#include <string>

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

void load_save(Game& g) {
    IniStore& ini = g.pf.ini;
    ini.open(kSaveFile);
    // Lines the reader could not take, or a file beyond the size limit: damage too.
    bool damaged = ini.health().state == IniHealth::State::Damaged;
    bool any_key = false;
    // Reads one number; false when it is absent or damaged (then the start value stays).
    auto read = [&](const char* key, long long lo, long long hi, long long& out) {
        const auto text = ini.read(kGlobal, key);
        if (!text) return false;
        any_key = true;
        if (!parse_whole(*text, out) || out < lo || out > hi) {
            damaged = true;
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
        if (read(level_key(n).c_str(), 1, 2, v)) g.s.nivel[static_cast<size_t>(n)] = static_cast<int>(v);
    }
    if (const auto text = ini.read(kData, "objetos")) {
        any_key = true;
        if (auto grid = Grid::from_text(*text)) {
            g.s.grid = *grid;
        } else {
            damaged = true;
        }
    }
    ini.close();
    // Every write leaves at least one key, so a file without any (another encoding, garbage, a
    // file emptied by the disk) is damaged too: keep it before the next write replaces it.
    if (!any_key && ini.exists(kSaveFile)) damaged = true;
    if (damaged) ini.back_up(kSaveFile);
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

void save_keys(Game& g, std::initializer_list<std::string_view> keys) {
    IniStore& ini = g.pf.ini;
    ini.open(kSaveFile);
    for (std::string_view key : keys) {
        if (key == "objetos") {
            ini.write(kData, "objetos", g.s.grid.text());
        } else if (key == "marcador") {
            ini.write(kGlobal, "marcador", g.score);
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
