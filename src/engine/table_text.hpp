// Helpers for the game's tab-separated tables: splitting a line, and errors naming the line.
#pragma once

#include <cstdlib>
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

// Calls f(line) for each line of text (split at '\n', a '\r' before it dropped), as reading the
// text line by line would: a last line needs no '\n'; nothing follows a final '\n'.
template <class F>
void for_each_line(std::string_view text, F f) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The words of s, split at spaces and tabs.
inline std::vector<std::string> split_words(std::string_view s) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = s.find_first_not_of(" \t\r\n\f\v", at)) != std::string_view::npos) {
        const size_t end = s.find_first_of(" \t\r\n\f\v", at);
        out.emplace_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end;
    }
    return out;
}

// The number a word starts with, as a stream would read it; false when it starts with none.
inline bool leading_number(const std::string& word, double& out) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str()) return false;
    out = v;
    return true;
}

}  // namespace sl
