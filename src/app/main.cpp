// second-look: the game. With --headless it runs a script without a window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/options.hpp"
#ifdef __EMSCRIPTEN__
#include "backends/web/web.hpp"
#else
#include <iostream>

#include "backends/headless/script.hpp"
#include "backends/sdl/window.hpp"
#endif

// Parses the command line and hands the options to one front end: the web one in an Emscripten
// build, otherwise the script runner with --headless or else the window. Bad options print the
// error and the usage on standard error and exit with 2. Otherwise the front end's return value is
// the exit status.
int main(int argc, char** argv) {
    sl::AppOptions opts;
    std::string error;
    if (!sl::parse_options(argc, argv, opts, error)) {
        std::fprintf(stderr, "second-look: %s\n%s", error.c_str(), sl::kUsage);
        return 2;
    }
    if (opts.help) {
        std::fputs(sl::kUsage, stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page runs no scripts: the web build is the game alone, without the stream library.
    sl::WebOptions web;
    web.save_dir = opts.save_dir;
    web.assets = opts.assets;
    web.seed = opts.seed;
    web.seed_given = opts.seed_given;
    web.lang = opts.lang;
    return sl::run_web(web);
#else
    if (opts.headless) {
        sl::RunOptions run;
        run.script = opts.script;
        run.save_dir = opts.save_dir;
        run.assets = opts.assets;
        run.seed = opts.seed;
        // An empty language means the device's, but a headless run has no real device to ask, so
        // it is fixed to English.
        run.lang = opts.lang.empty() ? "en" : opts.lang;
        // In a build without the window backend this function is empty, and run_line then refuses
        // the screenshot command.
        run.screenshot = sl::screenshot_function();
        return sl::run_script(run, std::cout, std::cerr);
    }
    sl::WindowOptions window;
    window.fullscreen = opts.fullscreen;
    window.scale = opts.scale;
    window.save_dir = opts.save_dir;
    window.assets = opts.assets;
    window.seed = opts.seed;
    window.seed_given = opts.seed_given;
    window.lang = opts.lang;
    window.dump_on_exit = opts.dump_on_exit;
    window.quit_after_frames = opts.quit_after_frames;
    return sl::run_window(window);
#endif
}
