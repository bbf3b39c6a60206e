/*
 * Plays a game with seeded random input and checks the progress rules while it runs. Monkey::act
 * picks an action and emits it as a script line just before doing it; frames then steps the
 * session one frame at a time, and after_frame reads the session log and calls Checker::check. The
 * first error text stays in failure_ and stops further play. Checker measures score and counters
 * against the values noted by launched, so launched has to run at each start before the next
 * check. random_save builds starting progress that already meets those rules, while
 * check_save_text judges a save purely as text.
 */
#include "monkey.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/ini.hpp"
#include "state/grid.hpp"
#include "ui/texts.hpp"

namespace reltest {

using sl::Entity;
using sl::Event;
using sl::Game;
using sl::Grid;

namespace {

const char* const kPopups[] = {"score1", "score2", "score3", "score4", "score5"};
const char* const kSpots[] = {"true1",  "true2",  "true3",  "true4",  "true5",
                              "true11", "true22", "true33", "true44", "true55"};

// A kind name the game does not know counts as 0, so callers need no check of their own.
int count_kind(Game& g, const char* kind) {
    const sl::KindId k = g.kinds().find(kind);
    return k == sl::kNoKind ? 0 : g.count(k);
}

// The device language can change during a session, so the text is compared with the question in
// each of the six languages.
bool is_reset_question(const std::string& text) {
    for (int lang = 0; lang < 6; ++lang) {
        if (text == sl::question_text(sl::Question::Reset, lang)) return true;
    }
    return false;
}

// Where an entity shows on the display, through the view that shows it; false when off screen.
bool display_point(Game& g, const Entity& e, int& x, int& y) {
    const sl::View* view = &g.views.main();
    if (g.views.enabled) {
        // Searches from the last view down to index 1 and takes the first visible one whose region
        // holds the entity. With no match, or with views disabled, the main view set above is
        // used.
        for (size_t i = g.views.v.size() - 1; i >= 1; --i) {
            const sl::View& v = g.views.v[i];
            if (v.visible && v.region.contains(e.x, e.y)) {
                view = &v;
                break;
            }
        }
    }
    const double dx = std::round(view->to_display_x(e.x));
    const double dy = std::round(view->to_display_y(e.y));
    // Written as a negated range test so that a NaN coordinate, which fails every comparison, is
    // rejected too. x and y are left untouched when the result is false.
    if (!(dx >= 0 && dx < sl::kScreenW && dy >= 0 && dy < sl::kScreenH)) return false;
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    return true;
}

}  // namespace

// ------------------------------------------------------------------------------- checker

void Checker::launched(Game& g) {
    // Takes the baselines for the score rule in check. floor_ is deliberately not touched here:
    // found counts must survive a relaunch, and only progress_reset clears them.
    score0_ = g.score;
    ok0_ = g.s.ok;
    no0_ = g.s.no;
    hint0_ = g.s.hint;
    up0_ = g.s.up;
    lose0_ = g.s.lose;
    visit_info_ = 0;
    lives_rule_ = false;
    last_screen_ = &g.screen();
}

std::string Checker::check(Game& g) {
    std::ostringstream err;
    // A restart of the game shows the first screen again: a new launch.
    const sl::ScreenDef* first = g.first("globals") ? &g.screen() : nullptr;
    // Must come before the rules below, so that the score is compared with the new baselines.
    // Since last_screen_ is updated on each check, staying on the first screen does not count as
    // another launch.
    if (first && last_screen_ != first) launched(g);
    last_screen_ = &g.screen();

    int sum_count = 0, sum_hints = 0, completed = 0;
    for (int r = 0; r < Grid::kRows; ++r) {
        int flags = 0;
        for (int c = 0; c < 5; ++c) {
            const int f = g.s.grid.get(r, c);
            if (f != 0 && f != 1) err << "level " << r + 1 << ": found flag " << c << " is " << f << "; ";
            flags += f;
        }
        const int count = g.s.grid.get(r, Grid::kCount);
        const int misses = g.s.grid.get(r, Grid::kMisses);
        const int hints = g.s.grid.get(r, Grid::kHints);
        if (count < 0 || count > 5) err << "level " << r + 1 << ": found count " << count << "; ";
        if (misses < 0 || misses > 3) err << "level " << r + 1 << ": misses " << misses << "; ";
        if (hints < 0 || hints > 3) err << "level " << r + 1 << ": hints " << hints << "; ";
        if (count < floor_[static_cast<size_t>(r)]) {
            err << "level " << r + 1 << ": found count fell from " << floor_[static_cast<size_t>(r)] << " to "
                << count << "; ";
        }
        // The floor follows the count down as well as up, so a single fall is reported once and
        // not on each later check.
        floor_[static_cast<size_t>(r)] = count;
        const int nivel = g.s.nivel_of(r + 1);
        // Limited to status 1 because a completed level may have its flags cleared for a replay
        // while its count stays at 5, a state random_save also produces.
        if (nivel == 1 && count != flags) {
            err << "level " << r + 1 << " (not completed): found count " << count << " but " << flags
                << " flags; ";
        }
        if (nivel == 2) ++completed;
        sum_count += count;
        sum_hints += hints;
    }
    if (g.s.ok != sum_count)
        err << "ok " << g.s.ok << " but the found counts add up to " << sum_count << "; ";
    if (g.s.hint != sum_hints)
        err << "hint " << g.s.hint << " but the hint columns add up to " << sum_hints << "; ";
    if (g.s.up != completed) err << "up " << g.s.up << " but " << completed << " levels are completed; ";

    // The play screen: lives and hints of the visit.
    if (g.screen().name == "room_level") {
        if (Entity* info = g.first("info")) {
            // A new info id marks a new visit. The level is noted at that moment, and the rules
            // below keep using it for the whole visit even if g.s.level moves on.
            if (info->id != visit_info_) {
                visit_info_ = info->id;
                visit_level_ = g.s.level;
                lives_rule_ = true;
            }
        }
        // Once youlose has appeared, the lives rule stays off until the next visit turns it on
        // again.
        if (count_kind(g, "youlose") > 0) lives_rule_ = false;
        const int row = visit_level_ - 1;
        // Levels 1 to 50 map to rows 0 to 49. Level 51 has no row, so it must not reach the grid
        // lookups.
        if (visit_info_ && visit_level_ >= 1 && visit_level_ <= 50) {
            // Each miss costs one life out of three: with 1 miss in the grid, 2 lives must be
            // left.
            if (lives_rule_ && g.lives + g.s.grid.get(row, Grid::kMisses) != 3) {
                err << "level " << visit_level_ << ": lives " << g.lives << " + misses "
                    << g.s.grid.get(row, Grid::kMisses) << " != 3; ";
            }
            if (g.s.nivel_of(visit_level_) == 1 && g.s.help != 3 - g.s.grid.get(row, Grid::kHints)) {
                err << "level " << visit_level_ << ": help " << static_cast<int>(g.s.help) << " but "
                    << g.s.grid.get(row, Grid::kHints) << " hints used; ";
            }
        }
    } else {
        visit_info_ = 0;
        lives_rule_ = false;
    }

    // The score is compared only on frames without a score popup. A mismatch during a popup is not
    // lost, since the totals run from the launch and are compared again once it is gone.
    bool popups = false;
    for (const char* p : kPopups) popups = popups || count_kind(g, p) > 0;
    if (!popups) {
        // For example, one find and two misses since launch must move the score by 100 - 54 = 46.
        const int expect = 100 * (g.s.ok - ok0_) - 27 * (g.s.no - no0_) - 40 * (g.s.hint - hint0_) +
                           200 * (g.s.up - up0_) - 100 * (g.s.lose - lose0_);
        if (g.score - score0_ != expect) {
            err << "score moved by " << g.score - score0_ << " since launch, counters say " << expect
                << " (ok +" << g.s.ok - ok0_ << ", no +" << g.s.no - no0_ << ", hint +" << g.s.hint - hint0_
                << ", up +" << g.s.up - up0_ << ", lose +" << g.s.lose - lose0_ << "); ";
        }
    }
    std::string out = err.str();
    if (!out.empty()) {
        out = "frame " + std::to_string(g.frame()) + " on " + g.screen().name + ": " + out;
    }
    return out;
}

std::vector<std::string> onward_buttons() {
    std::vector<std::string> out = {"start", "next", "retry"};
    // Numbers below 10 are padded, giving mini01 to mini50. act skips names that match no known
    // kind.
    for (int n = 1; n <= 50; ++n)
        out.push_back(std::string("mini") + (n < 10 ? "0" : "") + std::to_string(n));
    return out;
}

// ------------------------------------------------------------------------------- saves

std::string random_save(std::mt19937_64& rng) {
    // Every roll advances the caller's generator, so adding, removing or reordering rolls changes
    // the saves that existing seeds produce.
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Grid grid;
    std::array<int, 51> nivel{};
    int ok = 0, hint = 0, up = 0;
    // Now and then nearly the whole game is done, so the last finds and level 51 are reached.
    const bool late = roll(0, 3) == 0;
    for (int r = 0; r < Grid::kRows; ++r) {
        // In a late save a level is under way one time in ten and otherwise done, never fresh. In
        // other saves the three states are equally likely.
        const int state = late ? (roll(0, 9) == 0 ? 1 : 2) : roll(0, 2);  // 0 fresh, 1 under way, 2 done
        int count = 0;
        if (state == 2) {
            const int flag = roll(0, 1);  // all found, or cleared for a replay
            for (int c = 0; c < 5; ++c) grid.set(r, c, flag);
            count = 5;
        } else if (state == 1) {
            for (int c = 0; c < 5; ++c) {
                // Stops at four finds, since a fifth would make the level full while its status
                // still says 1. After four hits in a row the last flag is not even rolled.
                if (count < 4 && roll(0, 1)) {
                    grid.set(r, c, 1);
                    ++count;
                }
            }
        }
        grid.set(r, Grid::kCount, count);
        grid.set(r, Grid::kMisses, state == 0 ? 0 : roll(0, 3));
        grid.set(r, Grid::kHints, state == 0 ? 0 : roll(0, 3));
        nivel[static_cast<size_t>(r + 1)] = state == 2 ? 2 : 1;
        // These totals are written as ok, hint and up, which Checker compares with the sums over
        // the grid. A save where they differ would fail on the first check.
        ok += count;
        hint += grid.get(r, Grid::kHints);
        up += state == 2 ? 1 : 0;
    }
    std::ostringstream s;
    // marcador, lose and no can start anywhere, because Checker looks only at how far they move
    // after launch.
    s << "[GLOBALES]\nmarcador=" << roll(-500, 20000) << "\nlevel=" << roll(1, 51)
      << "\nreview=" << roll(0, 120) << "\nup=" << up << "\nlose=" << roll(0, 30) << "\nhint=" << hint
      << "\nok=" << ok << "\nno=" << roll(0, 90) << "\nsonido=" << roll(0, 1) << "\nmusica=" << roll(0, 1)
      << "\nmute=" << roll(0, 1) << "\nvibrar=" << roll(0, 1) << "\n";
    for (int n = 1; n <= 61; ++n) {
        // nivel ends at index 50, so keys 51 to 61 get a plain 1 instead of a lookup.
        s << (n < 10 ? "0" : "") << n << "=" << (n <= 50 ? nivel[static_cast<size_t>(n)] : 1) << "\n";
    }
    s << "[Datos]\nobjetos=" << grid.text() << "\n";
    return s.str();
}

std::string check_save_text(const std::string& text) {
    const sl::IniDoc doc = sl::IniDoc::parse(text);
    std::ostringstream err;
    auto number = [&](const char* key, long long lo, long long hi) {
        const std::string* v = doc.get("GLOBALES", key);
        // An absent key passes; only values that are present are judged.
        if (!v) return;
        long long n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // The whole text has to be consumed: "12x" stops before its end and is reported, as are
        // empty text and numbers too big for long long.
        if (ec != std::errc{} || p != v->data() + v->size() || n < lo || n > hi)
            err << key << "=" << *v << " is damaged; ";
    };
    constexpr long long kMany = 2'000'000'000;
    number("marcador", -kMany, kMany);
    number("level", 1, 51);
    for (const char* k : {"review", "hint", "no", "lose"}) number(k, 0, kMany);
    // 250 is 50 levels with 5 finds each.
    number("ok", 0, 250);
    number("up", 0, 50);
    for (const char* k : {"sonido", "musica", "mute", "vibrar"}) number(k, 0, 1);
    for (int n = 1; n <= 61; ++n) number(((n < 10 ? "0" : "") + std::to_string(n)).c_str(), 1, 2);
    if (const std::string* grid = doc.get("Datos", "objetos"); grid && !Grid::from_text(*grid)) {
        err << "objetos is damaged; ";
    }
    return err.str();
}

// ------------------------------------------------------------------------------- monkey

Monkey::Monkey(sl::Session& s, std::uint64_t seed, Profile p, Checker* checker)
    : s_(s), rng_(seed), p_(p), checker_(checker) {
    // Drops what the start itself logged, so it is not counted among the events of play.
    s_.log().take();
    if (checker_) {
        checker_->launched(s_.game());
        // A start state that already breaks a rule sets failure_, and act then returns false on
        // its first call.
        failure_ = checker_->check(s_.game());
    }
}

void Monkey::after_frame() {
    int saves = 0;
    for (const auto& entry : s_.log().take()) {
        const std::string what = entry.value("what", "");
        if (what == "save") {
            ++saves;
            const auto& keys = entry["keys"];
            auto has = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
            // The first matching key names the save, so the order matters: a find writes both ok
            // and marcador and must count as "find", not "score".
            ++events_[has("01")         ? "win"
                      : has("ok")       ? "find"
                      : has("no")       ? "miss"
                      : has("hint")     ? "hint"
                      : has("marcador") ? "score"
                                        : "settings"];
        } else if (what == "delete" && entry.value("file", "") == "save.ini") {
            // Has to happen before the check further down, or the emptied grid would be reported
            // as found counts that fell.
            if (checker_) checker_->progress_reset();
            ++events_["reset"];
        } else if (what == "url") {
            urls_.push_back(entry.value("url", ""));
        }
    }
    saves_ += static_cast<std::uint64_t>(saves);
    // The callback runs only for frames that saved something, and before the rules are checked.
    if (saves && on_saves) on_saves(saves);
    // Checking ends with the first failure, so later trouble cannot overwrite its text.
    if (checker_ && failure_.empty()) {
        ++checks_;
        failure_ = checker_->check(s_.game());
    }
}

void Monkey::frames(int n) {
    for (int i = 0; i < n && failure_.empty(); ++i) {
        // A result of 0 ends the run early, as when a dialog is open; that step is neither counted
        // nor checked.
        if (s_.wait(1) == 0) break;
        ++frames_;
        after_frame();
    }
}

bool Monkey::blocked() {
    return s_.game().dialog().has_value() || s_.game().ended() || !failure_.empty();
}

void Monkey::tap(int x, int y) {
    // One script line stands for press, frame, release, frame. Changing these steps would break
    // the match with the script runner that the replay test relies on.
    emit("tap " + std::to_string(x) + " " + std::to_string(y));
    s_.down(x, y);
    frames(1);
    // Sent even if the first frame opened a dialog or failed a check, so the press is never left
    // held.
    s_.up();
    frames(1);
}

void Monkey::answer_dialog() {
    // Needs an open dialog, which act makes sure of.
    const sl::Dialog d = *s_.game().dialog();
    bool yes = true;
    if (d.type == sl::Dialog::Type::Message) {
        emit("answer ok");
    } else {
        // With the default of 10, draws 0 to 9 out of 100 say yes to a reset, so most sessions
        // keep their progress. Other questions are an even choice.
        yes = is_reset_question(d.text) ? range(0, 99) < p_.reset_yes_percent : range(0, 1) == 1;
        emit(yes ? "answer yes" : "answer no");
    }
    s_.game().answer(yes);
    after_frame();  // the answer's continuation may change the state (a reset, the end)
}

void Monkey::relaunch() {
    emit("relaunch");
    s_.relaunch();
    // Entries logged around the relaunch are thrown away, so they do not show up in events_ or
    // saves_.
    s_.log().take();
    if (checker_) {
        checker_->launched(s_.game());
        ++checks_;
        failure_ = checker_->check(s_.game());
    }
}

bool Monkey::act() {
    if (!failure_.empty()) return false;
    Game& g = s_.game();
    if (g.ended()) {
        relaunch();
        return failure_.empty();
    }
    if (g.dialog()) {
        answer_dialog();
        return failure_.empty();
    }
    // The position in this list is the case number in the switch below, so both must change
    // together.
    const int weights[] = {p_.tap_entity, p_.tap_spot, p_.tap_photo, p_.tap_any, p_.drag,
                           p_.back,       p_.wait,     p_.relaunch,  p_.device,  p_.tap_onward};
    int total = 0;
    for (int w : weights) total += w;
    // Walks the weights until r fits. With the defaults the total is 98: r = 45 drops to 25, then
    // to 5, which is below 12, so case 2 is chosen. A zero weight is always stepped over, but at
    // least one weight must be positive for pick to have a valid range.
    int r = pick(total), what = 0;
    while (r >= weights[what]) r -= weights[what++];

    switch (what) {
        case 0:
        case 1:
        case 9: {
            std::vector<std::pair<int, int>> points;
            auto add = [&](const Entity& e, int jitter) {
                int x = 0, y = 0;
                // Entities off screen are left out. Jitter can still push a point past the edge,
                // which is why the tap below clamps it.
                if (display_point(g, e, x, y))
                    points.emplace_back(x + range(-jitter, jitter), y + range(-jitter, jitter));
            };
            if (what == 9) {
                for (const std::string& kind : p_.onward) {
                    const sl::KindId k = g.kinds().find(kind);
                    if (k != sl::kNoKind) {
                        for (Entity* e : g.all(k)) add(*e, 0);
                    }
                }
            }
            if (what == 0) {
                for (const Entity* e : g.entities()) {
                    const sl::KindDef& k = g.kinds().at(e->kind);
                    if (k[Event::Press] || k[Event::Release]) add(*e, 0);
                }
            }
            // Case 1 always gets here with an empty list; case 9 does so only when no onward
            // button is on screen.
            if (points.empty() && what != 0) {  // no way onward here: look for a difference
                for (const char* kind : kSpots) {
                    for (Entity* e : g.all(kind)) add(*e, 3);
                }
            }
            if (points.empty()) {
                tap(range(0, 479), range(0, 639));
            } else {
                auto [x, y] = points[static_cast<size_t>(pick(static_cast<int>(points.size())))];
                tap(std::clamp(x, 0, 479), std::clamp(y, 0, 639));
            }
            break;
        }
        case 2:
            // An even choice between two bands, y 8 to 243 and y 252 to 487; the strip between
            // them is not tapped.
            tap(range(0, 479), range(0, 1) ? range(8, 243) : range(252, 487));
            break;
        case 3:
            tap(range(0, 479), range(0, 639));
            break;
        case 4: {
            int x = range(0, 479), y = range(8, 487);
            emit("down " + std::to_string(x) + " " + std::to_string(y));
            s_.down(x, y);
            // Waits once more than it moves: with moves = 2 the order is wait, move, wait, move,
            // wait. A dialog, the end of the game or a failure cuts it short.
            for (int moves = range(0, 3); moves >= 0 && !blocked(); --moves) {
                const int n = range(1, 30);
                emit("wait " + std::to_string(n));
                frames(n);
                if (moves > 0) {
                    x = std::clamp(x + range(-80, 80), 0, 479);
                    y = std::clamp(y + range(-80, 80), 0, 639);
                    emit("move " + std::to_string(x) + " " + std::to_string(y));
                    s_.move(x, y);
                }
            }
            emit("up");
            s_.up();
            // The release itself is always sent, but no wait is added to the script when the
            // session cannot go on.
            if (!blocked()) {
                emit("wait 1");
                frames(1);
            }
            break;
        }
        case 5:
            emit("back");
            s_.back();
            // The back key counts as one frame of its own, so it is checked without a wait line in
            // the script.
            ++frames_;
            after_frame();
            break;
        case 6: {
            // One wait in four is long, 60 to 400 frames, to let slow timers run out.
            const int n = range(0, 3) == 0 ? range(60, 400) : range(1, 40);
            emit("wait " + std::to_string(n));
            frames(n);
            break;
        }
        case 7:
            relaunch();
            break;
        case 8:
            // Neither change runs a frame, so any effect is first checked during a later action.
            if (range(0, 1)) {
                const bool ready = range(0, 1);
                emit(ready ? "ad Ready" : "ad Not Ready");
                s_.ads().forced_status = ready ? "Ready" : "Not Ready";
            } else {
                static const char* const langs[] = {"en", "es-ES", "pt", "de", "ru", "zh-CN", "fr"};
                // The argument of pick must equal the number of entries in langs.
                const char* lang = langs[pick(7)];
                emit(std::string("lang ") + lang);
                s_.device().lang = lang;
            }
            break;
    }
    return failure_.empty();
}

std::string Monkey::trace() const {
    std::string out;
    // Holds only the actions. A replay also needs the same starting save and the same session
    // seed.
    for (const auto& l : trace_) out += l + "\n";
    return out;
}

}  // namespace reltest
