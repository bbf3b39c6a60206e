#include "backends/headless/script.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "backends/headless/session.hpp"
#include "defs/defs.hpp"

namespace sl {

namespace {

// Splits on any white space, a carriage return included, so files with Windows line ends read the
// same.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

long long to_number(const ScriptLine& l, const std::string& s, long long lo, long long hi) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too big for long long also ends here, as "not a whole number"; the range message is
    // for values that parse but fall outside lo to hi.
    if (ec != std::errc{} || p != s.data() + s.size())
        throw ScriptError{l.line, "not a whole number: '" + s + "'"};
    if (v < lo || v > hi) throw ScriptError{l.line, "number out of range: " + s};
    return v;
}

// Points off the screen are allowed here, negative ones too; only @KIND has to land on it.
double coord(const ScriptLine& l, const std::string& s) {
    return static_cast<double>(to_number(l, s, -100000, 100000));
}

void expect_args(const ScriptLine& l, size_t n, const char* usage) {
    if (l.args.size() != n) throw ScriptError{l.line, std::string("usage: ") + usage};
}

// The display point where the first entity of a kind stands, through the view that shows it.
std::pair<double, double> point_of(Session& s, const ScriptLine& l, const std::string& kind) {
    Game& g = s.game();
    const KindId k = g.kinds().find(kind);
    if (k == kNoKind) throw ScriptError{l.line, "unknown kind: " + kind};
    Entity* e = g.first(k);
    if (!e) throw ScriptError{l.line, "no entity of kind " + kind + " on this screen"};
    const View* view = &g.views.main();
    if (g.views.enabled) {
        // The last visible view whose region holds the entity wins, and the main view stays if
        // none does. Stopping at 1 also keeps the unsigned index from wrapping below zero.
        for (size_t i = g.views.v.size() - 1; i >= 1; --i) {
            const View& v = g.views.v[i];
            if (v.visible && v.region.contains(e->x, e->y)) {
                view = &v;
                break;
            }
        }
    }
    const double x = view->to_display_x(e->x);
    const double y = view->to_display_y(e->y);
    // The far edges are outside: on a screen 480 wide, 479.5 passes and 480 does not.
    if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH) {
        throw ScriptError{l.line, "the entity of kind " + kind + " is off screen"};
    }
    return {x, y};
}

std::pair<double, double> target(Session& s, const ScriptLine& l, const char* usage) {
    // The entity is looked up when the line runs, so the point is where it stands at that moment.
    if (l.args.size() == 1 && !l.args[0].empty() && l.args[0][0] == '@')
        return point_of(s, l, l.args[0].substr(1));
    expect_args(l, 2, usage);
    return {coord(l, l.args[0]), coord(l, l.args[1])};
}

}  // namespace

// An unknown command on any line throws before a single line has run.
std::vector<ScriptLine> parse_script(const std::string& text) {
    static const char* const known[] = {"wait", "down",    "move", "up",       "tap",  "back",      "answer",
                                        "lang", "display", "ad",   "relaunch", "dump", "screenshot"};
    std::vector<ScriptLine> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the numbers in messages match the file.
        ++n;
        // A # starts a comment anywhere, so not even a free-text argument can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        ScriptLine l;
        l.line = n;
        l.command = w[0];
        bool ok = false;
        for (const char* k : known) ok = ok || l.command == k;
        if (!ok) throw ScriptError{n, "unknown command '" + l.command + "'"};
        if (l.command == "lang" || l.command == "ad" || l.command == "screenshot") {
            // The rest of the line, blanks inside kept ("Not Ready").
            const size_t at = line.find(l.command) + l.command.size();
            // The command is the first word, so the first match is the command itself: "ad  Not
            // Ready " gives the one argument "Not Ready".
            std::string rest = line.substr(at);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.pop_back();
            if (rest.empty()) throw ScriptError{n, l.command + " needs an argument"};
            l.args = {rest};
        } else {
            l.args.assign(w.begin() + 1, w.end());
        }
        out.push_back(std::move(l));
    }
    return out;
}

void run_line(Session& s, const ScriptLine& l, std::ostream& out, const RunOptions& opts) {
    Game& g = s.game();
    const std::string& c = l.command;
    if (c == "wait") {
        expect_args(l, 1, "wait N");
        // At most a day of frames: a longer wait is a slip (a few more zeros), not a test.
        const long long n = to_number(l, l.args[0], 0, kMaxWaitFrames);
        // Session::wait runs no frames while a dialog is open, so the line would do nothing
        // without a word. A dialog that opens during the wait ends it early and is no error.
        if (g.dialog()) throw ScriptError{l.line, "wait while a dialog is open (answer it first)"};
        s.wait(static_cast<int>(n));
    } else if (c == "down") {
        auto [x, y] = target(s, l, "down X Y | down @KIND");
        s.down(x, y);
    } else if (c == "move") {
        auto [x, y] = target(s, l, "move X Y | move @KIND");
        s.move(x, y);
    } else if (c == "up") {
        expect_args(l, 0, "up");
        s.up();
    } else if (c == "tap") {
        auto [x, y] = target(s, l, "tap X Y | tap @KIND");
        // A tap is a press, a frame, a release and a frame; with a dialog open those frames would
        // not run.
        if (g.dialog()) throw ScriptError{l.line, "tap while a dialog is open (answer it first)"};
        s.tap(x, y);
    } else if (c == "back") {
        expect_args(l, 0, "back");
        // On an open dialog the back key answers it, as a phone's back button does.
        if (g.dialog()) {
            g.answer_back();
        } else {
            s.back();
        }
    } else if (c == "answer") {
        expect_args(l, 1, "answer yes|no|ok");
        const std::string& a = l.args[0];
        if (a != "yes" && a != "no" && a != "ok") throw ScriptError{l.line, "answer yes, no or ok"};
        const auto& d = g.dialog();
        if (!d) throw ScriptError{l.line, "answer with no dialog open"};
        const bool message = d->type == Dialog::Type::Message;
        // Refuses both mismatches in one test: yes or no to a message, and ok to a question.
        if (message != (a == "ok")) {
            throw ScriptError{l.line, message ? "the open dialog is a message: answer ok"
                                              : "the open dialog is a question: answer yes or no"};
        }
        g.answer(a == "yes" || a == "ok");
    } else if (c == "lang") {
        s.device().lang = l.args[0];
    } else if (c == "display") {
        expect_args(l, 2, "display W H");
        // The session scales pointer positions by this size: on a display 960 wide, x 240 of 480
        // becomes raw 480.
        s.device().w = static_cast<int>(to_number(l, l.args[0], 1, 100000));
        s.device().h = static_cast<int>(to_number(l, l.args[1], 1, 100000));
    } else if (c == "ad") {
        // Replaces the "Not Ready" a session starts with, and stays set through a relaunch.
        s.ads().forced_status = l.args[0];
    } else if (c == "relaunch") {
        expect_args(l, 0, "relaunch");
        // This destroys the game that g refers to, so g must not be used after it.
        s.relaunch();
    } else if (c == "dump") {
        expect_args(l, 0, "dump");
        // The inner dump builds the JSON value, the outer one turns it into text on a single line.
        out << s.dump().dump() << '\n';
        out.flush();
    } else if (c == "screenshot") {
        // Calling an empty std::function would throw std::bad_function_call, which carries no
        // script line.
        if (!opts.screenshot) throw ScriptError{l.line, "screenshot: this build has no renderer"};
        std::string error;
        if (!opts.screenshot(g, l.args[0], error)) throw ScriptError{l.line, "screenshot: " + error};
    }
}

int run_script(const RunOptions& opts, std::ostream& out, std::ostream& err) {
    const std::string name = opts.script.string();
    std::error_code ec;
    // On Linux a folder can be opened as a stream and reads as nothing, so it would pass for an
    // empty script. A missing file is no error here and fails at the open below.
    if (std::filesystem::is_directory(opts.script, ec)) {
        err << name << ":0: this is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(opts.script, std::ios::binary);
    if (!in) {
        err << name << ":0: cannot read the script\n";
        return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::vector<ScriptLine> lines;
    try {
        // Parsed before any directory or session is made, so a mistyped command on the last line
        // leaves no half-finished run.
        lines = parse_script(ss.str());
    } catch (const ScriptError& e) {
        err << name << ":" << e.line << ": " << e.message << '\n';
        return 2;
    }

    std::filesystem::path dir = opts.save_dir;
    bool temporary = false;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "second-look-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            err << name << ":0: cannot make a temporary save directory\n";
            return 2;
        }
        dir = tmpl;
        temporary = true;
    }
    int status = 0;
    try {
        // The session keeps references to the content and the definitions, so both are declared
        // before it and outlive it.
        const Content content = load_content(opts.assets);
        const auto defs = build_defs(content);
        Session session(content, *defs, dir, opts.seed, opts.lang);
        for (const ScriptLine& l : lines) run_line(session, l, out, opts);
    } catch (const ScriptError& e) {
        // ScriptError does not derive from std::exception, so it needs this handler of its own.
        err << name << ":" << e.line << ": " << e.message << '\n';
        status = 2;
    } catch (const std::exception& e) {
        err << name << ":0: " << e.what() << '\n';
        status = 2;
    }
    // Only a directory made here is removed, never one the caller named. The session has already
    // ended with the try block, and the error code keeps a failed removal from changing the
    // status.
    if (temporary) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return status;
}

}  // namespace sl
