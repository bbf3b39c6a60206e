// The headless script contract: commands, errors and the dump.
#include <gtest/gtest.h>

#include "harness.hpp"

using sltest::Play;

// Runs short scripts without a display and checks the dumped state, the errors for bad lines, the
// parsing of arguments and the exit code. A script is a list of commands, one to a line, in which
// wait advances the frames and dump reports the state as JSON. Through Play a bad line surfaces as
// a ScriptError carrying its line number, while run_script() reports failure by its return value
// and a message on the error stream.
TEST(Script, SplashLeadsToTheMainMenuWithStartValues) {
    Play p;
    auto d = p.run("wait 130\ndump\n");
    EXPECT_EQ(d["room"], "room_00_start");
    EXPECT_EQ(d["frame"], 130);
    EXPECT_EQ(d["vars"]["level"], 1);
    EXPECT_EQ(d["vars"]["inter"], 20);
    EXPECT_TRUE(d["vars"]["click"].is_null());
    EXPECT_EQ(d["nivel"].size(), 99u);
    EXPECT_EQ(d["nivel"][98], 1);
    EXPECT_EQ(d["grid"].size(), 50u);
    EXPECT_EQ(d["grid"][0].size(), 8u);
    for (const char* key : {"counts", "entities", "dialog", "views", "log"})
        EXPECT_TRUE(d.contains(key)) << key;
}

TEST(Script, BadLinesAreErrorsNamingTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\nfly 3\n", 2, "unknown command"},
        {"wait x\n", 1, "not a whole number"},
        {"wait -1\n", 1, "out of range"},
        {"answer yes\n", 1, "no dialog open"},
        {"\n# comment\nwait 130\ntap @first\n", 4, "no entity of kind first"},
        {"tap @nosuchkind\n", 1, "unknown kind"},
        {"down 10\n", 1, "usage"},
        {"wait 5184001\n", 1, "out of range"},  // beyond a day of frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Play p;
        try {
            p.run(c.script);
            // Without this a script that wrongly succeeds would skip the checks in the catch block
            // and pass.
            ADD_FAILURE() << "no error";
        } catch (const sl::ScriptError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        }
    }
}

TEST(Script, AdAndLangTakeTheRestOfTheLine) {
    auto lines = sl::parse_script("ad Not Ready  \nlang es-ES\n");
    ASSERT_EQ(lines.size(), 2u);
    // The inner space is kept as part of a single argument, while the trailing ones are dropped.
    EXPECT_EQ(lines[0].args.at(0), "Not Ready");
    EXPECT_EQ(lines[1].args.at(0), "es-ES");
}

TEST(Script, AFolderIsNotAScript) {
    sltest::TempDir d;
    sl::RunOptions opts;
    opts.script = d.path();
    opts.assets = SL_SOURCE_ASSETS;
    std::ostringstream out, err;
    EXPECT_EQ(sl::run_script(opts, out, err), 2);
    EXPECT_NE(err.str().find(d.path().string() + ":0: this is a folder"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}
