// Links and paths: a web address reaches the link service whole, whatever characters it holds,
// and nothing in the game runs a shell or another program; the game writes nowhere but its save
// directory.
#include <gtest/gtest.h>
#include <algorithm>

#include <sys/wait.h>

#include <cctype>
#include <iostream>
#include <set>

#include "env.hpp"
#include "monkey.hpp"

using namespace reltest;

namespace {

// Characters a shell would act on, as far as the build settings allow them in an address (they
// refuse blanks, double quotes and backslashes; the link service itself is tested with those).
const std::string kHostile = "a;b&c|d$(touch${IFS}pwned)`id`'x'<w>>z!*~";

// Visits every screen and presses every button on it, answering dialogs yes; then plays at random.
std::vector<std::string> urls_opened(const sl::Content& c, const sl::GameDefs& d) {
    TempDir dir;
    std::mt19937_64 rng(3);
    dir.write("save.ini", random_save(rng));
    sl::Session s(c, d, dir.path(), 3);
    std::vector<std::string> urls;
    auto collect = [&] {
        for (const auto& e : s.log().take()) {
            if (e.value("what", "") == "url") urls.push_back(e.value("url", ""));
        }
    };
    for (const sl::ScreenDef& screen : d.screens.all()) {
        s.game().go_to(screen.name);
        s.wait(2);
        std::vector<std::pair<double, double>> buttons;
        for (const sl::Entity* e : s.game().entities()) {
            const sl::KindDef& k = s.game().kinds().at(e->kind);
            if (k[sl::Event::Press] || k[sl::Event::Release]) buttons.emplace_back(e->x, e->y);
        }
        for (auto [x, y] : buttons) {
            if (s.game().ended()) s.relaunch();
            if (s.game().screen().name != screen.name) {
                s.game().go_to(screen.name);
                s.wait(2);
            }
            s.tap(x, y);
            for (int i = 0; i < 5; ++i) {
                s.wait(15);
                if (s.game().dialog()) s.game().answer(true);
            }
            collect();
        }
    }
    if (s.game().ended()) s.relaunch();
    Monkey m(s, 3, Profile{}, nullptr);
    for (int i = 0; i < 800; ++i) m.act();
    urls.insert(urls.end(), m.urls().begin(), m.urls().end());
    return urls;
}

// Identifiers that start another program or a shell.
const std::set<std::string> kSpawners = {
    "system",       "popen",         "execl",         "execlp",       "execle",         "execv",
    "execvp",       "execvpe",       "execve",        "fexecve",      "wordexp",        "posix_spawn",
    "posix_spawnp", "ShellExecuteA", "ShellExecuteW", "ShellExecute", "ShellExecuteExW"};

// The source without comments and without the text of string and character literals.
std::string code_only(const std::string& src) {
    std::string out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
            out += '\n';
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 1;
            out += ' ';
        } else if (src.compare(i, 2, "R\"") == 0) {
            const size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            i = end == std::string::npos ? src.size() : end + close.size() - 1;
            out += "\"\"";
        } else if (src[i] == '"' || src[i] == '\'') {
            const char q = src[i];
            for (++i; i < src.size() && src[i] != q; ++i) {
                if (src[i] == '\\') ++i;
            }
            out += q;
            out += q;
        } else {
            out += src[i];
        }
    }
    return out;
}

// Calls of the spawners: the name, not reached through '.' or '->', followed by '('.
std::vector<std::string> spawner_calls(const std::string& code) {
    std::vector<std::string> found;
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < code.size();) {
        if (!ident(code[i]) || (i > 0 && ident(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < code.size() && ident(code[j])) ++j;
        const std::string name = code.substr(i, j - i);
        size_t k = j;
        while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
        size_t b = i;
        while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
        const bool member =
            b > 0 && (code[b - 1] == '.' || (code[b - 1] == '>' && b > 1 && code[b - 2] == '-'));
        if (kSpawners.count(name) && k < code.size() && code[k] == '(' && !member) found.push_back(name);
        i = j;
    }
    return found;
}

}  // namespace

TEST(Links, AnAddressWithShellCharactersReachesTheLinkServiceWhole) {
    sl::Content c = content();
    std::set<std::string> hostile;
    for (auto& [key, value] : c.settings) {
        if (value.rfind("https://", 0) != 0) continue;
        // A path segment right after the host, so that the address keeps its required ending.
        const size_t path = value.find('/', 8);
        value.insert(path == std::string::npos ? value.size() : path, "/" + kHostile);
        hostile.insert(value);
    }
    ASSERT_FALSE(hostile.empty()) << "the build settings hold no web address";
    const auto d = sl::build_defs(c);
    const std::vector<std::string> urls = urls_opened(c, *d);
    ASSERT_FALSE(urls.empty()) << "no screen opened a link";
    std::cout << "links: " << urls.size() << " addresses opened\n";
    for (const std::string& url : urls) {
        bool whole = false;
        for (const std::string& h : hostile) whole = whole || url.find(h) != std::string::npos;
        EXPECT_TRUE(whole) << "opened " << url;
    }
}

// The recording link service and the dump that shows it pass blanks, quotes and backslashes on.
TEST(Links, TheRecordingServiceKeepsEveryCharacter) {
    const std::string url = "https://example.org/a b\"c\\d';e$(f)`g`?h=1&i=2#j";
    sl::CallLog log;
    sl::RecordingLinks links(log);
    links.open_url(url);
    const nlohmann::json back = nlohmann::json::parse(log.take().dump());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["url"], url);
}

TEST(Links, NoSourceRunsAShellOrAnotherProgram) {
    // The check itself: it sees a call, and not a word in a comment, a string or a member.
    EXPECT_EQ(spawner_calls(code_only("int a = std::system(\"ls\");")), std::vector<std::string>{"system"});
    EXPECT_EQ(spawner_calls(code_only("FILE* p = popen (cmd, \"r\");")), std::vector<std::string>{"popen"});
    EXPECT_EQ(spawner_calls(code_only("execvp(argv[0], argv);")), std::vector<std::string>{"execvp"});
    EXPECT_TRUE(spawner_calls(code_only("// never system()\n/* popen() */ auto s = \"exec(\";")).empty());
    EXPECT_TRUE(spawner_calls(code_only("std::filesystem::path p; audio.system(x); ecosystem(1);")).empty());

    int files = 0;
    for (const auto& f :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(SL_SOURCE_DIR) / "src")) {
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() ||
            (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".c" && ext != ".mm"))
            continue;
        ++files;
        for (const std::string& call : spawner_calls(code_only(read_file(f.path())))) {
            ADD_FAILURE() << f.path().string() << " calls " << call << "()";
        }
    }
    EXPECT_GT(files, 20);
}

// The real program, with HOME, XDG_DATA_HOME, TMPDIR and the working directory each an empty
// folder of their own and --save-dir elsewhere: after a session of play only the save
// directory holds anything. Without --save-dir the temporary save directory is removed again.
TEST(Paths, TheGameWritesOnlyIntoItsSaveDirectory) {
    TempDir root;
    for (const char* d : {"home", "xdg", "tmp", "cwd", "save", "scripts"})
        std::filesystem::create_directories(root / d);
    // A script of real play: a random session's trace (finds, misses, wins, menus, relaunches).
    {
        TempDir dir;
        sl::Session s(content(), defs(), dir.path(), 12);
        Monkey m(s, 12, Profile{}, nullptr);
        for (int i = 0; i < 400; ++i) m.act();
        ASSERT_GT(m.saves(), 0u);
        write_file(root / "scripts" / "play.txt", m.trace() + "dump\n");
    }
    auto run = [&](bool save_dir) {
        const std::string cmd = "cd " + (root / "cwd").string() + " && env HOME=" + (root / "home").string() +
                                " XDG_DATA_HOME=" + (root / "xdg").string() +
                                " TMPDIR=" + (root / "tmp").string() + " " + SL_EXE +
                                " --headless --seed 12 --script " + (root / "scripts" / "play.txt").string() +
                                (save_dir ? " --save-dir " + (root / "save").string() : std::string()) +
                                " >/dev/null 2>" + (root / "scripts" / "err.txt").string();
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(root / "scripts" / "err.txt");
    };
    auto listing = [&](const char* d) {
        std::vector<std::string> out;
        for (const auto& f : std::filesystem::recursive_directory_iterator(root / d))
            out.push_back(std::filesystem::relative(f.path(), root.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    };
    run(true);
    for (const char* d : {"home", "xdg", "tmp", "cwd"})
        EXPECT_EQ(listing(d), std::vector<std::string>{}) << d;
    // The save and the lock file that keeps a second game off the folder.
    EXPECT_EQ(listing("save"), (std::vector<std::string>{"save/save.ini", "save/save.lock"}));

    run(false);
    for (const char* d : {"home", "xdg", "tmp", "cwd"})
        EXPECT_EQ(listing(d), std::vector<std::string>{}) << d;
}
