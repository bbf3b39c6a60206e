// Helpers for the game's tab-separated tables: splitting a line, and errors naming the line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

[[noreturn]] inline void table_error(std::string_view source, int line, const std::string& what) {
    throw std::runtime_error(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

inline std::vector<std::string> split_fields(const std::string& s, char sep = '\t') {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace sl
