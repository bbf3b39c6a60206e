// Shared pieces of the reliability tests: the game's content, temporary directories, and the
// sizes of the long runs, which scripts/soak.sh raises through the environment.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../harness.hpp"

namespace reltest {

using sltest::content;
using sltest::defs;
using sltest::TempDir;

// A whole number from the environment, or the default.
inline long long env_number(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Whether a temporary file of the save's replace is in the folder (each has a fresh name).
inline bool has_temporary(const TempDir& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("save.ini.tmp", 0) == 0) return true;
    return false;
}

}  // namespace reltest
