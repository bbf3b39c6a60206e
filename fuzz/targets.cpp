/*
 * Feeds raw bytes to the parsers, the save loader and the script runner, and aborts when a
 * property they must keep does not hold. find turns a target's name into its function. The save
 * and script targets play a real session on content, definitions and a scratch directory that are
 * made once per process. Because that directory outlives each input, both targets replace or
 * remove the save file before they open a session.
 */
#include "targets.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "backends/headless/script.hpp"
#include "backends/headless/session.hpp"
#include "defs/defs.hpp"
#include "game/content.hpp"
#include "game/save.hpp"
#include "platform/ini.hpp"
#include "state/grid.hpp"

namespace slfuzz {

namespace {

// A view and not a copy: it has no closing zero and is good only while the input bytes live.
std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts instead of throwing, so no catch in a target can swallow a failed check.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

const sl::Content& content() {
    static const sl::Content c = sl::Content::load(SL_SOURCE_ASSETS);
    return c;
}

const sl::GameDefs& defs() {
    // content() finishes its own static first, so it is destroyed after these definitions.
    static const auto d = sl::build_defs(content());
    return *d;
}

const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "sl-fuzz-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return std::filesystem::path(t);
    }();
    return dir;
}

}  // namespace

void ini(const std::uint8_t* data, std::size_t size) {
    const auto doc = sl::IniDoc::parse(as_text(data, size));
    // What we write, we read back the same.
    const std::string once = doc.text();
    // The input itself may differ from the first writing; from then on, reading and writing must
    // change nothing.
    check(sl::IniDoc::parse(once).text() == once, "ini round trip");
}

void grid(const std::uint8_t* data, std::size_t size) {
    const auto g = sl::Grid::from_text(as_text(data, size));
    // Text that is refused passes, but accepted text must come back byte for byte.
    if (g) check(g->text() == as_text(data, size), "grid round trip");
}

void tables(const std::uint8_t* data, std::size_t size) {
    const auto text = as_text(data, size);
    // Other exception types, such as std::out_of_range, are not caught here and end the run as a
    // fault.
    auto quietly = [](auto f) {
        try {
            f();
        } catch (const std::runtime_error&) {  // a clear error is the expected outcome
        }
    };
    quietly([&] { sl::parse_levels(text); });
    quietly([&] { sl::parse_credits(text); });
    quietly([&] { sl::parse_settings(text); });
    quietly([&] { sl::parse_densities(text); });
    quietly([&] { sl::SpriteTable::parse(text); });
}

void save(const std::uint8_t* data, std::size_t size) {
    const auto& dir = scratch_dir();
    std::error_code ec;
    std::filesystem::remove(dir / "save.ini.bad", ec);
    {
        // The inner block closes the stream, so the bytes are in the file before the session reads
        // it.
        std::ofstream out(dir / "save.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    sl::Session s(content(), defs(), dir);
    sl::Game& g = s.game();
    // Whatever the file held, the state is one the game can play from.
    check(g.s.level >= 1 && g.s.level <= 51, "level in range");
    for (int n = 1; n <= 99; ++n) check(g.s.nivel_of(n) == 1 || g.s.nivel_of(n) == 2, "level status");
    for (int r = 0; r < sl::Grid::kRows; ++r) {
        // Columns 0 to 4 hold a flag each, 0 or 1; the column at kCount holds a number up to 5.
        for (int c = 0; c < 5; ++c) check(g.s.grid.get(r, c) <= 1, "found flags");
        check(g.s.grid.get(r, sl::Grid::kCount) <= 5, "found count");
    }
    // And it plays: through the menu into a level and back.
    s.wait(121);
    s.tap(240, 300);
    s.wait(15);
    s.tap(240, 100);
    s.wait(3);
}

void script(const std::uint8_t* data, std::size_t size) {
    std::vector<sl::ScriptLine> lines;
    try {
        lines = sl::parse_script(std::string(as_text(data, size)));
    } catch (const sl::ScriptError&) {
        return;
    }
    const auto& dir = scratch_dir();
    std::error_code ec;
    // Without a save from an earlier input, the run starts the same way each time.
    std::filesystem::remove(dir / "save.ini", ec);
    sl::Session s(content(), defs(), dir);
    std::ostringstream out;
    sl::RunOptions opts;
    long frames = 0;
    for (auto& l : lines) {
        // Keep each input quick: long waits are cut short.
        if (l.command == "wait" && !l.args.empty() && l.args[0].size() > 3) l.args[0] = "300";
        // Each wait counts as 300 frames whatever its argument: the tenth brings the sum to 3000
        // and still runs, the eleventh makes 3300 and ends the script.
        if (l.command == "wait" && (frames += 300) > 3000) break;
        try {
            sl::run_line(s, l, out, opts);
        } catch (const sl::ScriptError&) {
            return;
        }
    }
}

// An unknown name gives null, which must not be called.
Target find(std::string_view name) {
    if (name == "ini") return ini;
    if (name == "save") return save;
    if (name == "grid") return grid;
    if (name == "tables") return tables;
    if (name == "script") return script;
    return nullptr;
}

}  // namespace slfuzz
