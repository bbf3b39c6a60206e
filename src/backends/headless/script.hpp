// The headless script runner: one command per line, dumps as JSON lines on standard output,
// errors as "FILE:LINE: message" on standard error with exit status 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sl {

class Game;
class Session;

// The longest `wait`: a day of frames.
inline constexpr long long kMaxWaitFrames = 24LL * 60 * 60 * 60;

struct ScriptLine {
    int line = 0;
    std::string command;
    std::vector<std::string> args;  // for `lang` and `ad`, the rest of the line is one argument
};

// Parses a script; throws ScriptError on an unknown command or a malformed argument.
struct ScriptError {
    int line;
    std::string message;
};
std::vector<ScriptLine> parse_script(const std::string& text);

struct RunOptions {
    std::filesystem::path script;
    std::filesystem::path save_dir;  // empty: a fresh temporary directory
    std::filesystem::path assets;
    std::uint64_t seed = 1;
    std::string lang = "en";
    // Writes a PNG of what the game shows now; empty when this build cannot render.
    std::function<bool(Game&, const std::string& file, std::string& error)> screenshot;
};

// Runs one script line on a session; throws ScriptError.
void run_line(Session& s, const ScriptLine& line, std::ostream& out, const RunOptions& opts);

// Runs a whole script file. Returns the process exit status.
int run_script(const RunOptions& opts, std::ostream& out, std::ostream& err);

}  // namespace sl
