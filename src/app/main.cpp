// second-look: the game. With --headless it runs a script without a window.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/options.hpp"
#include "backends/headless/script.hpp"

int main(int argc, char** argv) {
    sl::AppOptions opts;
    std::string error;
    if (!sl::parse_options(argc, argv, opts, error)) {
        std::cerr << "second-look: " << error << "\n" << sl::kUsage;
        return 2;
    }
    if (opts.help) {
        std::cout << sl::kUsage;
        return 0;
    }
    if (opts.headless) {
        sl::RunOptions run;
        run.script = opts.script;
        run.save_dir = opts.save_dir;
        run.assets = opts.assets;
        run.seed = opts.seed;
        run.lang = opts.lang.empty() ? "en" : opts.lang;
        run.screenshot = sl::screenshot_function();
        return sl::run_script(run, std::cout, std::cerr);
    }
    return sl::run_window(opts);
}
