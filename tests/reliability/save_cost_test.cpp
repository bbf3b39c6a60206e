// The cost of the save at a find. The file is replaced durably (written, forced to the disk,
// renamed, the folder forced to the disk) on the store's writer thread; the frame only hands the
// new text over. A benchmark, not a check: disabled, run it from an optimised build with
//   build/release/tests/reliability_tests --gtest_also_run_disabled_tests --gtest_filter='SaveCost.*'
// SL_BENCH_DIR picks the folder (default: the system's temporary folder), SL_BENCH_SAVES the count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "env.hpp"
#include "game/save.hpp"
#include "monkey.hpp"
#include "platform/ini.hpp"

using namespace reltest;

namespace {

template <class F>
double median_us(int n, F f) {
    std::vector<double> t;
    t.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f(i);
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

TEST(SaveCost, DISABLED_SaveAtAFindOnTheFrameAndOnTheWriter) {
    const int n = static_cast<int>(env_number("SL_BENCH_SAVES", 1000));
    const char* where = std::getenv("SL_BENCH_DIR");
    const std::filesystem::path base = where && *where ? where : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("sl-save-cost-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "inline");
    std::filesystem::create_directories(dir / "writer");

    // A save with progress on every level, as late in the game as the file gets.
    std::mt19937_64 rng(1);
    const std::string text = random_save(rng);
    write_file(dir / "inline" / "save.ini", text);
    write_file(dir / "writer" / "save.ini", text);

    // The game's own save at a find, written where it is made (the headless runner's store).
    sl::Session s(content(), defs(), dir / "inline", 1);
    sl::Game& g = s.game();
    const double inline_save = median_us(n, [&](int i) {
        g.s.review = i;
        sl::save_keys(g, {"objetos", "ok", "review", "marcador"});
    });
    // The durable replace alone: what the writer thread spends on each write.
    const double replace =
        median_us(n, [&](int) { sl::replace_file_atomically(dir / "inline" / "x.ini", text); });
    // What the frame spends with the writer thread (the desktop's store): the same four keys set
    // and the whole text handed over.
    sl::FileIniStore store(dir / "writer", sl::FileIniStore::Mode::Background);
    const std::string grid = g.s.grid.text();
    const double frame = median_us(n, [&](int i) {
        store.open("save.ini");
        store.write("Datos", "objetos", grid);
        store.write("GLOBALES", "ok", i);
        store.write("GLOBALES", "review", i);
        store.write("GLOBALES", "marcador", i);
        store.close();
    });
    store.flush();
    std::cout << "save at a find, median of " << n << " in " << dir.string() << " (" << text.size()
              << " bytes):\n"
              << "  on the frame, with the writer thread:        " << frame << " us\n"
              << "  on the writer thread, each durable replace:  " << replace << " us\n"
              << "  written where it is made (headless):         " << inline_save << " us\n"
              << "  writes for " << n << " saves handed over back to back: " << store.writes_done() << "\n";
    std::filesystem::remove_all(dir);
}
