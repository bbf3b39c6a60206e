// Crash safety: a child process plays a long random session on a save directory and is killed
// (SIGKILL) at a random moment, most often just after one of its saves, again and again on the
// same directory. After every kill a fresh game starts on what was left and must find a sound
// file: nothing taken for damage, no temporary file left, every value readable, the grid's
// invariants kept and no found difference lost.
//
// SL_CRASH_KILLS (default 30) sets the number of kills, SL_CRASH_SERIES (default 200) how many
// share one directory; scripts/soak.sh raises the first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "env.hpp"
#include "monkey.hpp"
#include "platform/ini.hpp"
#include "state/grid.hpp"

using namespace reltest;

namespace {

// A player who is mostly on the play screen: finds, misses and hints, so the file is written
// at almost every action. It never confirms the reset of all progress.
Profile busy_player() {
    Profile p;
    p.tap_entity = 25;
    p.tap_spot = 35;
    p.tap_photo = 20;
    p.tap_any = 4;
    p.drag = 2;
    p.back = 1;
    p.wait = 6;
    p.relaunch = 1;
    p.device = 0;
    p.tap_onward = 30;
    p.reset_yes_percent = 0;
    return p;
}

[[noreturn]] void child_plays(const std::filesystem::path& dir, std::uint64_t seed, int pipe_out) {
    sl::Session s(content(), defs(), dir, seed);
    Checker checker;  // the child checks as it plays, too: a broken rule ends it with status 3
    Monkey m(s, seed, busy_player(), &checker);
    m.on_saves = [pipe_out](int n) {
        const char bytes[64] = {};
        // Non-blocking: a full pipe only loses the count, never stalls the play.
        [[maybe_unused]] ssize_t w = ::write(pipe_out, bytes, static_cast<size_t>(std::min(n, 64)));
    };
    for (;;) {
        if (!m.act()) {
            std::cerr << "child " << seed << ": " << m.failure() << "\n";
            _exit(3);
        }
    }
}

}  // namespace

TEST(CrashSafety, KilledAtRandomMomentsTheSaveStaysSound) {
    const long long kills = env_number("SL_CRASH_KILLS", 30);
    const std::uint64_t base = static_cast<std::uint64_t>(env_number("SL_CRASH_SEED", 1));
    (void)content();  // loaded once, before the children are forked
    (void)defs();
    // A series of kills shares one directory; a long run starts a new series now and then, so
    // that the early game, where most saves happen, is not left behind once every level is won.
    const long long series = env_number("SL_CRASH_SERIES", 200);
    auto dir_holder = std::make_unique<TempDir>();
    std::mt19937_64 rng(base);
    auto restored = std::make_unique<Checker>();  // over a series: found counts never fall
    long long saves = 0, mid_write = 0, survived = 0;
    const auto t0 = std::chrono::steady_clock::now();

    for (long long k = 0; k < kills; ++k) {
        if (k > 0 && k % series == 0) {
            dir_holder = std::make_unique<TempDir>();
            restored = std::make_unique<Checker>();
            std::cerr << "crash safety: " << k << " kills so far\n";
        }
        const TempDir& dir = *dir_holder;
        const std::filesystem::path save = dir / "save.ini";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        const std::uint64_t seed = base * 1'000'003 + static_cast<std::uint64_t>(k);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            child_plays(dir.path(), seed, fds[1]);
        }
        ::close(fds[1]);

        // Wait for a random number of saves, then a random few microseconds, then kill.
        const int want = std::uniform_int_distribution<int>(0, 60)(rng);
        int seen = 0;
        char buf[256];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen < want && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // the child is gone
            seen += static_cast<int>(n);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) seen += static_cast<int>(n);
        ::close(fds[0]);
        saves += seen;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << k << ": the child ended by itself (status " << status << "), seed " << seed;

        SCOPED_TRACE("kill " + std::to_string(k) + ", child seed " + std::to_string(seed));
        ASSERT_FALSE(dir.has("save.ini.bad")) << "the game's own save was taken for damaged";
        if (has_temporary(dir)) ++mid_write;
        const std::string text = read_file(save);
        ASSERT_EQ(check_save_text(text), "") << text;

        // A fresh start on what the kill left.
        sl::Session s(content(), defs(), dir.path(), seed);
        EXPECT_FALSE(has_temporary(dir));
        EXPECT_FALSE(dir.has("save.ini.bad")) << text;
        const sl::IniDoc doc = sl::IniDoc::parse(text);
        if (const std::string* stored = doc.get("Datos", "objetos")) {
            EXPECT_EQ(sl::Grid::from_text(*stored), s.game().s.grid)
                << "the restored grid is not the stored one";
        }
        restored->launched(s.game());
        const std::string broken = restored->check(s.game());
        ASSERT_EQ(broken, "") << text;
        ++survived;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "crash safety: " << survived << " kills survived, " << saves << " saves made, " << mid_write
              << " kills left a temporary file, " << secs << " s\n";
}
