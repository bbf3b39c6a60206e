/*
 * Reads the arguments from left to right into an AppOptions, so a repeated option keeps its last
 * value. The first problem ends the parse with a message in error and false returned, and the
 * options read before it stay stored. Checks that depend on several options, and the search for
 * the assets, wait until the loop is done.
 */
#include "app/options.hpp"

#include <charconv>
#include <cstring>

#include "game/content.hpp"

namespace sl {

bool parse_options(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index past the value. The next argument is taken whatever it looks
        // like, so "--lang --headless" sets the language to "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--save-dir") {
            if (!value(v)) return false;
            o.save_dir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assets = v;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            o.lang = v;
        } else if (a == "--dump-on-exit") {
            if (!value(v)) return false;
            o.dump_on_exit = v;
        } else if (a == "--seed" || a == "--scale" || a == "--quit-after-frames") {
            if (!value(v)) return false;
            unsigned long long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that is no digit, so "12x" parses as 12 and
            // only the end pointer shows the rest. An empty value, a sign or an overflow is
            // refused too.
            if (ec != std::errc{} || p != v.data() + v.size()) {
                error = a + " needs a whole number";
                return false;
            }
            if (a == "--seed") {
                o.seed = n;
                // The seed is 1 by default, so only this flag tells a given 1 from none.
                o.seed_given = true;
            } else if (a == "--quit-after-frames") {
                o.quit_after_frames = n;
            } else {
                o.scale = static_cast<int>(n);
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Tested after the loop, so --script may come before or after --headless.
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (o.assets.empty()) {
        o.assets = default_assets_dir();
        if (o.assets.empty()) {
            error =
                "cannot find the game's assets (its sprites.tsv) in ../share/second-look or assets "
                "beside the program, nor in SECOND_LOOK_ASSETS; reinstall the game or give "
                "--assets DIR";
            return false;
        }
    }
    return true;
}

}  // namespace sl
