// Replays every fuzz seed and every input that once made a fuzz target fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/targets.hpp"

namespace fs = std::filesystem;

// Walks both folders, works out from each path which target the file belongs to, and hands that
// target the file's raw bytes. A folder that does not exist is skipped.
TEST(FuzzRegressions, EverySavedInputRunsClean) {
    const fs::path root = fs::path(SL_TEST_DIR) / ".." / "fuzz";
    int inputs = 0;
    for (const char* dir : {"corpus", "regressions"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file()) continue;
            // corpus/TARGET/FILE, or regressions/TARGET-crash-...
            const std::string target =
                std::string(dir) == "corpus"
                    ? entry.path().parent_path().filename().string()
                    : entry.path().filename().string().substr(0, entry.path().filename().string().find('-'));
            // A corpus file takes its target from the folder it lies in, a regression from its
            // name up to the first '-': ini-crash-1 gives ini.
            const slfuzz::Target run = slfuzz::find(target);
            // A file whose name matches no target is neither run nor counted.
            if (!run) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    // Guards against a wrong path, with which the test would pass without replaying anything.
    EXPECT_GT(inputs, 0);
}
