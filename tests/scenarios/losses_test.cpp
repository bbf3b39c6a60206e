// Losing a level: charged once however the play screen is left, and remembered by the save file.
#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

using namespace sl;
using sltest::Play;

namespace {

void enter(Play& p, int level) {
    p.g().s.level = level;
    p.g().go_to("room_level");
    p.s->wait(1);
    ASSERT_EQ(p.g().screen().name, "room_level");
}

void three_misses(Play& p) {
    for (int i = 0; i < 3; ++i) p.s->tap(240, 200);
    ASSERT_EQ(p.g().lives, 0);
}

}  // namespace

TEST(Losses, ALevelLeftBeforeItsLosePanelStartsAfreshNextTime) {
    // Back between the third miss and the lose panel, another level, then the lost one again:
    // either way back to it, and the loss stays the only one.
    for (const bool other_level_first : {true, false}) {
        SCOPED_TRACE(other_level_first);
        Play p;
        p.open_level(1);
        three_misses(p);
        EXPECT_EQ(p.g().s.lose, 1);
        p.run("back");
        ASSERT_EQ(p.g().screen().name, "room_00_start");
        if (other_level_first) {
            enter(p, 2);
            EXPECT_EQ(p.g().lives, 3);
            p.run("back");
        }
        enter(p, 1);
        EXPECT_EQ(p.g().lives, 3);
        EXPECT_EQ(p.g().s.grid.get(0, Grid::kMisses), 0);
        p.s->wait(100);
        EXPECT_EQ(p.g().count("lose_first") + p.g().count("youlose"), 0);
        EXPECT_EQ(p.g().s.lose, 1);
        EXPECT_EQ(p.g().score, -3 * 27 - 100);
    }
}

TEST(Losses, TheCountOfLostLevelsOutlivesARestart) {
    Play p;
    p.open_level(1);
    three_misses(p);
    p.s->wait(2);
    p.s->relaunch();
    p.s->wait(1);
    EXPECT_EQ(p.g().s.lose, 1);
    // Killed before the lose panel as well as after it.
    p.open_level(3);
    three_misses(p);
    p.s->relaunch();
    p.s->wait(1);
    EXPECT_EQ(p.g().s.lose, 2);
}
