// Random play: thousands of seeded sessions of taps on and off the differences, long presses,
// drags, the back key, every button on every screen, relaunches and answered dialogs, with the
// invariants of the progress grid and the counters checked after every frame. A failure prints
// its seed and the session as a script for `second-look --headless --script`.
//
// SL_RANDOM_SESSIONS (default 2000) and SL_RANDOM_ACTIONS (default 30, one session in twenty
// ten times as many) set the size; SL_RANDOM_SEED=N runs only session N (to replay a failure
// under a debugger).
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <sstream>

#include "env.hpp"
#include "game/save.hpp"
#include "monkey.hpp"

using namespace reltest;

namespace {

struct Outcome {
    std::string failure;
    std::uint64_t frames = 0, checks = 0, saves = 0;
    std::map<std::string, int> events;
};

// What a failing session needs to replay: the save it started from and its script.
std::string replay_note(std::uint64_t seed, const std::string& start_save, const std::string& script) {
    const std::filesystem::path dir =
        std::filesystem::current_path() / ("random-play-" + std::to_string(seed));
    std::filesystem::create_directories(dir);
    write_file(dir / "script.txt", script + "dump\n");
    if (!start_save.empty()) write_file(dir / "start.ini", start_save);
    const std::string save = (dir / "save").string();
    std::ostringstream s;
    s << "session seed " << seed << "; to replay:\n  rm -rf " << save << " && mkdir " << save << "\n";
    if (!start_save.empty()) s << "  cp " << (dir / "start.ini").string() << " " << save << "/save.ini\n";
    s << "  " << SL_EXE << " --headless --script " << (dir / "script.txt").string() << " --save-dir " << save
      << " --seed " << seed << "\n";
    if (!start_save.empty()) s << "starting save.ini:\n" << start_save;
    s << "script:\n" << script;
    return s.str();
}

// One session on a fresh save directory. Two in three start from a random save with progress.
Outcome play_session(std::uint64_t seed, int actions) {
    Outcome out;
    TempDir dir;
    std::mt19937_64 rng(seed * 7919 + 13);
    std::string start_save;
    if (seed % 3 != 0) {
        start_save = random_save(rng);
        dir.write("save.ini", start_save);
    }
    sl::Session s(content(), defs(), dir.path(), seed);
    Checker checker;
    Monkey m(s, seed, Profile{}, &checker);
    for (int i = 0; i < actions && m.act(); ++i) {
    }
    std::string failure = m.failure();
    // The game's own writes must always load cleanly: nothing may be taken for damage.
    if (failure.empty() && dir.has("save.ini.bad")) failure = "the game's own save was taken for damaged";
    if (failure.empty()) {
        s.relaunch();
        checker.launched(s.game());
        failure = checker.check(s.game());
        if (failure.empty() && dir.has("save.ini.bad")) failure = "the game's own save was taken for damaged";
        if (!failure.empty()) failure = "after a final relaunch: " + failure;
    }
    if (!failure.empty()) out.failure = failure + "\n" + replay_note(seed, start_save, m.trace());
    out.frames = m.frames_run();
    out.checks = m.checks();
    out.saves = m.saves();
    out.events = m.events();
    return out;
}

}  // namespace

// The sessions are dealt out over shards that ctest runs side by side.
constexpr int kShards = 8;

class RandomPlay : public testing::TestWithParam<int> {};

TEST_P(RandomPlay, InvariantsHoldAfterEveryFrame) {
    const long long only = env_number("SL_RANDOM_SEED", -1);
    const long long sessions = env_number("SL_RANDOM_SESSIONS", 2000);
    const int actions = static_cast<int>(env_number("SL_RANDOM_ACTIONS", 30));
    const int shard = GetParam();
    if (only >= 0 && only % kShards != shard) GTEST_SKIP() << "session " << only << " is in another shard";
    const auto t0 = std::chrono::steady_clock::now();
    std::uint64_t frames = 0, checks = 0, saves = 0;
    long long run = 0, failed = 0;
    std::map<std::string, int> events;
    for (long long seed = shard + 1; seed <= sessions || only >= 0; seed += kShards) {
        if (only >= 0) seed = only;
        // Most sessions are short; one in twenty plays ten times as long.
        const Outcome o = play_session(static_cast<std::uint64_t>(seed),
                                       (seed / kShards) % 20 == 7 ? 10 * actions : actions);
        ++run;
        frames += o.frames;
        checks += o.checks;
        saves += o.saves;
        for (const auto& [what, n] : o.events) events[what] += n;
        if (!o.failure.empty()) {
            ADD_FAILURE() << o.failure;
            if (++failed >= 3) break;  // a few are enough to go on
        }
        if (only >= 0) break;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "random play, shard " << shard << ": " << run << " sessions, " << frames << " frames, "
              << checks << " checks, " << saves << " saves in " << secs << " s (";
    for (const auto& [what, n] : events) std::cout << " " << what << " " << n;
    std::cout << " )\n";
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomPlay, testing::Range(0, kShards));

// A failure is only useful if its script replays it: the runner, fed the trace, must reach the
// very state the random player reached.
TEST(RandomPlayTrace, ReplaysToTheSameState) {
    for (std::uint64_t seed : {4, 5, 6}) {
        SCOPED_TRACE(seed);
        TempDir a, b;
        std::mt19937_64 rng(seed);
        const std::string save = random_save(rng);
        a.write("save.ini", save);
        b.write("save.ini", save);
        sl::Session live(content(), defs(), a.path(), seed);
        Monkey m(live, seed, Profile{}, nullptr);
        for (int i = 0; i < 300; ++i) m.act();

        sl::Session replay(content(), defs(), b.path(), seed);
        std::ostringstream out;
        sl::RunOptions opts;
        for (const auto& line : sl::parse_script(m.trace())) sl::run_line(replay, line, out, opts);

        auto state = [](sl::Session& s) {
            nlohmann::json d = s.dump();
            d.erase("log");
            return d;
        };
        EXPECT_EQ(state(live), state(replay));
        EXPECT_EQ(a.read("save.ini"), b.read("save.ini"));
    }
}
