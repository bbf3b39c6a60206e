// The core loop: level setup, finds and misses, the level controller, the panels and the menu.
#include <gtest/gtest.h>

#include "game/save.hpp"
#include "harness.hpp"

using namespace sl;
using sltest::Play;

namespace {

using sltest::spot;

// From the main menu through the play button to the play screen of `level`.
void play_level(Play& p, int level) {
    p.to_menu();
    p.g().s.level = level;
    p.s->tap(240, 300);
    p.s->wait(11);
    ASSERT_EQ(p.g().screen().name, "room_level");
    ASSERT_EQ(p.g().s.level, level);
}

int count(Play& p, const char* kind) {
    return p.g().count(kind);
}

}  // namespace

TEST(LevelSetup, EveryLevelHasTenSpotsWithTwins244Below) {
    Play p;
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        p.g().s.level = n;
        p.g().go_to("room_level");
        p.s->wait(1);
        for (int k = 1; k <= 5; ++k) {
            Entity* up = p.g().first(std::string("true") + char('0' + k));
            Entity* low = p.g().first(std::string("true") + char('0' + k) + char('0' + k));
            ASSERT_TRUE(up && low);
            EXPECT_EQ(low->x, up->x);
            EXPECT_EQ(low->y, up->y + 244);
            EXPECT_EQ(up->x, spot(n, k)[0]);
        }
    }
}

TEST(Taps, FindByEitherCopyMarksBothAndScores) {
    Play p;
    play_level(p, 1);
    p.find(1, 2, /*lower=*/true);
    EXPECT_EQ(count(p, "found_mark"), 2);
    EXPECT_EQ(count(p, "true2") + count(p, "true22"), 0);
    EXPECT_EQ(p.g().s.ok, 1);
    EXPECT_EQ(p.g().s.grid.get(0, 1), 1);
    EXPECT_EQ(p.g().s.grid.get(0, Grid::kCount), 1);
    // The popup counts up 4 a frame; the save at the find holds the score before it.
    EXPECT_LT(p.g().score, 100);
    EXPECT_NE(p.dir.read("save.ini").find("marcador=0"), std::string::npos);
    p.s->wait(25);
    EXPECT_EQ(p.g().score, 100);
    EXPECT_NE(p.dir.read("save.ini").find("marcador=100"), std::string::npos);

    // Difference 1 by its lower copy: +100 at once.
    p.find(1, 1, /*lower=*/true);
    EXPECT_EQ(p.g().score, 200);
    EXPECT_EQ(count(p, "score1"), 0);
}

TEST(Taps, MissCostsALifeAndMarksBothPhotos) {
    Play p;
    play_level(p, 1);
    p.s->tap(240, 200);  // on the upper photo, no difference there
    EXPECT_EQ(p.g().lives, 2);
    auto marks = p.g().all("miss_mark");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1]->y - marks[0]->y, 244);
    EXPECT_EQ(p.g().s.grid.get(0, Grid::kMisses), 1);
    EXPECT_EQ(p.g().s.no, 1);
    EXPECT_EQ(p.g().s.inter, 21);
    p.s->wait(9);
    EXPECT_EQ(p.g().score, -27);  // below zero
    p.s->wait(seconds(2));
    EXPECT_EQ(count(p, "miss_mark"), 0);  // marks last 2 seconds
    // A tap below the photos touches no miss zone.
    p.s->tap(240, 600);
    EXPECT_EQ(p.g().lives, 2);
}

TEST(Taps, OverlappingSpotsFindOneAndAFoundDifferenceIsAMiss) {
    Play p;
    play_level(p, 27);
    // Level 27: differences 1 (162, 79) and 2 (177, 91) are 19 px apart; their midpoint lies in both.
    p.s->tap(169, 85);
    EXPECT_EQ(count(p, "found_mark"), 2);
    EXPECT_EQ(p.g().lives, 3);
    EXPECT_EQ(count(p, "true1") + count(p, "true2"), 1);
    // Each centre lies outside the other's circle: both stay findable.
    p.find(27, 1);
    p.find(27, 2);
    EXPECT_EQ(count(p, "found_mark"), 4);
    EXPECT_EQ(p.g().lives, 2);  // one of those two taps hit an already found difference: a miss
}

TEST(Controller, ThirdMissLosesAndRetryStartsWithThreeLives) {
    Play p;
    play_level(p, 3);
    p.find(3, 1);
    for (int i = 0; i < 3; ++i) p.s->tap(20 + 30 * i, 230);
    EXPECT_EQ(p.g().lives, 0);
    EXPECT_EQ(count(p, "lose_first"), 1);
    EXPECT_EQ(p.g().s.lose, 1);
    // The lose panel 1.2 s after the frame of the third miss.
    p.s->wait(seconds(1.2) - 1);
    EXPECT_EQ(count(p, "youlose"), 0);
    p.s->wait(1);
    EXPECT_EQ(count(p, "youlose"), 1);
    EXPECT_EQ(count(p, "retry"), 1);
    EXPECT_EQ(p.g().s.grid.get(2, Grid::kMisses), 0);
    // Taps on the photos do nothing now.
    p.find(3, 2);
    EXPECT_EQ(count(p, "found_mark"), 2);
    p.s->wait(30);
    EXPECT_EQ(p.g().score, 100 - 3 * 27 - 100);
    p.s->tap(240, 233);  // retry
    p.s->wait(10);
    EXPECT_EQ(p.g().screen().name, "room_level");
    EXPECT_EQ(p.g().lives, 3);
    EXPECT_EQ(count(p, "found_mark"), 2);  // found before the loss, still found
    EXPECT_EQ(count(p, "youlose"), 0);
}

TEST(Controller, WinShowsThePanelAdvancesAndSaves) {
    Play p;
    play_level(p, 50);
    for (int k = 1; k <= 5; ++k) p.find(50, k);
    EXPECT_EQ(count(p, "win_first"), 1);
    EXPECT_EQ(count(p, "false1") + count(p, "false2"), 0);
    EXPECT_EQ(p.g().s.nivel[50], 2);
    EXPECT_EQ(p.g().s.up, 1);
    p.s->wait(seconds(1.6) - 1);
    EXPECT_EQ(count(p, "win_c"), 0);
    p.s->wait(1);
    EXPECT_EQ(count(p, "win_c"), 1);
    EXPECT_EQ(p.g().s.level, 51);
    p.s->wait(1);  // the save one frame after the panel
    const std::string file = p.dir.read("save.ini");
    EXPECT_NE(file.find("level=51"), std::string::npos);
    EXPECT_NE(file.find("50=2"), std::string::npos);
    p.s->wait(30);
    EXPECT_EQ(p.g().score, 700);
    // `next` restarts the play screen, which turns level 51 into the promotion screen.
    p.s->tap(240, 263);
    p.s->wait(10);
    EXPECT_EQ(p.g().screen().name, "room_pub");
}

TEST(Controller, CompletedLevelChangesNoCounters) {
    Play p;
    play_level(p, 2);
    for (int k = 1; k <= 5; ++k) p.find(2, k);
    p.s->wait(200);
    const int score = p.g().score;
    p.g().s.grid.set(1, 0, 0);  // as a replay does
    p.g().s.level = 2;
    p.g().go_to("room_level");
    p.s->wait(1);
    p.s->tap(240, 200);
    p.find(2, 1);
    p.s->wait(30);
    EXPECT_EQ(p.g().score, score);
    EXPECT_EQ(p.g().s.ok, 5);
    EXPECT_EQ(p.g().s.no, 0);
    EXPECT_EQ(p.g().s.grid.get(1, 0), 0);
    EXPECT_EQ(p.g().s.grid.get(1, Grid::kMisses), 1);
    EXPECT_EQ(p.g().s.review, 7);  // five finds, the win, the replay's find
}

TEST(Controller, MissesCountOnReturnAndTheLevelNumberShowsTwoSeconds) {
    Play p;
    play_level(p, 4);
    p.s->tap(20, 230);
    p.s->tap(50, 230);
    p.s->back();
    play_level(p, 4);
    EXPECT_EQ(p.g().lives, 1);  // left with two misses, back with one life
    EXPECT_EQ(count(p, "level_caption"), 1);
    p.s->wait(seconds(2));
    EXPECT_EQ(count(p, "level_caption"), 0);
}

TEST(Controller, ALossCutShortByTheGameEndingIsNotTakenTwice) {
    Play p;
    play_level(p, 5);
    for (int i = 0; i < 3; ++i) p.s->tap(20 + 30 * i, 230);
    p.s->wait(30);  // the -100 of the loss is applied and stored; the lose panel is not up yet
    EXPECT_EQ(p.g().count("youlose"), 0);
    const int score = p.g().score;
    p.s->relaunch();
    EXPECT_EQ(p.g().s.grid.get(4, Grid::kMisses), 3);
    play_level(p, 5);
    EXPECT_EQ(p.g().lives, 3);  // the first level entered after a launch starts afresh
    EXPECT_EQ(p.g().s.grid.get(4, Grid::kMisses), 0);
    p.s->wait(100);
    EXPECT_EQ(p.g().score, score);
    EXPECT_EQ(p.g().count("lose_first") + p.g().count("youlose"), 0);
}

TEST(Menu, PlaySearchSkipsCompletedLevelsAndWraps) {
    struct Case {
        int level;
        std::vector<int> done;
        int opens;
        int frames;  // from the release to the play screen
    };
    const Case cases[] = {
        {3, {3, 4, 5, 6, 7}, 8, 1 + 5 + 10},
        {49, {49, 50}, 1, 1 + 2 + 10},
        {51, {}, 1, 1 + 0 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Play p;
        p.to_menu();
        p.g().s.level = c.level;
        for (int n : c.done) p.g().s.grid.set(n - 1, Grid::kCount, 5);
        p.s->down(240, 300);
        p.s->wait(1);
        p.s->up();
        p.s->wait(c.frames);
        EXPECT_EQ(p.g().screen().name, "room_00_start");
        p.s->wait(1);
        EXPECT_EQ(p.g().screen().name, "room_level");
        EXPECT_EQ(p.g().s.level, c.opens);
    }
}

TEST(Menu, EveryLevelDoneButCountsShortGoesToPromotion) {
    Play p;
    p.to_menu();
    for (int n = 0; n < 50; ++n) p.g().s.grid.set(n, Grid::kCount, 5);
    p.g().s.ok = 200;
    p.s->tap(240, 300);
    p.s->wait(60);
    EXPECT_EQ(p.g().screen().name, "room_pub");
}

TEST(Menu, PushButtonBoxIsStrictAndRemembersThePress) {
    Play p;
    p.to_menu();
    p.g().s.level = 1;
    // Press inside, slide out, release outside: nothing.
    p.s->down(240, 300);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.g().first("start")->scale, 0.9);
    p.s->move(240, 340);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.g().first("start")->scale, 1.0);
    p.s->up();
    p.s->wait(30);
    EXPECT_EQ(p.g().screen().name, "room_00_start");
    // Exactly 71 to the side or 25 above: outside the box.
    p.s->tap(240 + 71, 300);
    p.s->tap(240, 300 - 25);
    p.s->wait(30);
    EXPECT_EQ(p.g().screen().name, "room_00_start");
    // A release inside without a new press acts (the press was remembered).
    p.s->down(400, 600);
    p.s->wait(1);
    p.s->move(240, 300);
    p.s->up();
    p.s->wait(12);
    EXPECT_EQ(p.g().screen().name, "room_level");
}

TEST(Menu, BackKeyLeavesThePlayScreenAndAsksOnTheMenu) {
    Play p;
    play_level(p, 1);
    p.s->back();
    EXPECT_EQ(p.g().screen().name, "room_00_start");
    p.s->back();
    ASSERT_TRUE(p.g().dialog());
    EXPECT_EQ(p.g().dialog()->text, "Exit Game?");
    p.g().answer(false);
    p.s->wait(5);
    EXPECT_EQ(p.g().screen().name, "room_00_start");
    EXPECT_FALSE(p.g().ended());
    p.s->back();
    p.g().answer(true);
    EXPECT_TRUE(p.g().ended());
}

TEST(Persistence, StateComesBackAfterRelaunch) {
    Play p;
    play_level(p, 1);
    p.find(1, 3);
    p.s->tap(240, 200);
    p.s->wait(30);
    const Grid grid = p.g().s.grid;
    p.s->relaunch();
    EXPECT_EQ(p.g().s.grid, grid);
    EXPECT_EQ(p.g().score, 100 - 27);
    EXPECT_EQ(p.g().s.ok, 1);
    EXPECT_EQ(p.g().s.no, 1);
    EXPECT_EQ(p.g().s.level, 1);
}
