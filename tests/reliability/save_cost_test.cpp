// The cost of the save at a find, with and without forcing the file to the disk (fsync of the
// file before the rename and of the folder after it). A benchmark, not a check: disabled, run it
// from an optimised build with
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

// replace_file_atomically with the data and the rename forced to the disk.
bool replace_and_sync(const std::filesystem::path& file, const std::string& content) {
    const std::string tmp = file.string() + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), file.c_str()) == 0;
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    return ok;
}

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

TEST(SaveCost, DISABLED_SaveAtAFindWithAndWithoutFsync) {
    const int n = static_cast<int>(env_number("SL_BENCH_SAVES", 1000));
    const char* where = std::getenv("SL_BENCH_DIR");
    const std::filesystem::path base = where && *where ? where : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("sl-save-cost-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    // A save with progress on every level, as late in the game as the file gets.
    std::mt19937_64 rng(1);
    write_file(dir / "save.ini", random_save(rng));
    sl::Session s(content(), defs(), dir, 1);
    sl::Game& g = s.game();
    const std::string text = read_file(dir / "save.ini");

    // The game's own save at a find: open and read the file, write four keys, replace it.
    const double save = median_us(n, [&](int i) {
        g.s.review = i;
        sl::save_keys(g, {"objetos", "ok", "review", "marcador"});
    });
    const double replace = median_us(n, [&](int) { sl::replace_file_atomically(dir / "save.ini", text); });
    const double synced = median_us(n, [&](int) { replace_and_sync(dir / "save.ini", text); });
    std::cout << "save at a find, median of " << n << " in " << dir.string() << " (" << text.size()
              << " bytes):\n"
              << "  the game's save (no fsync):       " << save << " us\n"
              << "  the replace alone (no fsync):     " << replace << " us\n"
              << "  the replace with fsync file+dir:  " << synced << " us\n"
              << "  so the game's save with fsync:    " << save - replace + synced << " us\n";
    std::filesystem::remove_all(dir);
}
