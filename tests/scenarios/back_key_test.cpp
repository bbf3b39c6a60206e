// The back key everywhere: on the screens with a way back it does what their exit button does,
// on a question it answers no (the rating prompt: not now), and the careful default of the reset
// question.
#include <gtest/gtest.h>

#include <string>

#include "promo/promo.hpp"
#include "scenarios/menus2_util.hpp"

using nlohmann::json;
using sltest::open_screen;
using sltest::Play;

TEST(BackKey, LeavesEveryScreenWithAnExitButtonForTheMainMenu) {
    for (const char* screen :
         {"room_01_level", "room_02_opciones", "room_status", "room_pub", "room_credits"}) {
        SCOPED_TRACE(screen);
        Play p;
        open_screen(p, screen);
        const json d = p.run("back\ndump\n");
        EXPECT_EQ(d["room"], "room_00_start");
        EXPECT_TRUE(d["dialog"].is_null());
    }
}

TEST(BackKey, AnswersAQuestionNo) {
    struct Case {
        const char* what;
        const char* screen;
        const char* open;  // the script that asks
        const char* room_after;
    };
    const Case cases[] = {
        {"exit", "room_00_start", "back\n", "room_00_start"},
        {"reset", "room_02_opciones", "tap 240 476\n", "room_02_opciones"},
        {"replay", "room_01_level", "tap 140 180\n", "room_01_level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p("[GLOBALES]\nmarcador=700\n01=2\n");  // level 1 completed
        p.g().s.grid.set(0, sl::Grid::kCount, 5);
        for (int k = 0; k < 5; ++k) p.g().s.grid.set(0, k, 1);
        open_screen(p, c.screen);
        const std::string saved = p.dir.read("save.ini");
        json d = p.run(std::string(c.open) + "dump\n");
        ASSERT_TRUE(d["dialog"].is_object());
        d = p.run("back\nwait 1\ndump\n");
        EXPECT_TRUE(d["dialog"].is_null());
        EXPECT_EQ(d["room"], c.room_after);
        EXPECT_FALSE(p.g().ended());
        EXPECT_EQ(d["vars"]["score"], 700);
        EXPECT_EQ(d["grid"][0][0], 1);  // the replay was not taken
        EXPECT_EQ(p.dir.read("save.ini"), saved);
    }
}

TEST(BackKey, OnTheRatingPromptMeansNotNow) {
    // Back on either question: the prompt is not switched off for good, and no page opens.
    for (const int yes_first : {0, 1}) {
        SCOPED_TRACE(yes_first);
        Play p;
        p.to_menu();
        p.g().s.review = 45;
        sl::review_prompt(p.g());
        if (yes_first == 1) p.run("answer yes");
        ASSERT_TRUE(p.g().dialog());
        const json d = p.run("back\ndump\n");
        EXPECT_TRUE(d["dialog"].is_null());
        EXPECT_LT(p.g().s.review, 98);
        for (const auto& c : d["log"]) EXPECT_NE(c["what"], "url");
    }
}

TEST(Questions, TheResetQuestionDefaultsToNo) {
    Play p;
    open_screen(p, "room_02_opciones");
    json d = p.run("tap 240 476\ndump\n");
    ASSERT_TRUE(d["dialog"].is_object());
    EXPECT_EQ(d["dialog"]["default"], "no");
    p.run("answer no\nwait 1\n");
    p.g().go_to("room_00_start");
    d = p.run("wait 1\nback\ndump\n");
    ASSERT_TRUE(d["dialog"].is_object());
    EXPECT_EQ(d["dialog"]["default"], "yes");  // the exit question
}
