// Telling taps from drags through the headless runner: every tap counts however quickly the
// press and the release follow each other, a swipe is never a tap, and the magnified picture
// stays under the finger while it pans.
#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

using namespace sl;
using sltest::Play;
using sltest::spot;

namespace {

std::string num(double v) {
    return std::to_string(static_cast<int>(v));
}

// "down X Y" and "up" with no frame between them: a quick click, or a touch whose down and up
// both arrive between two frames.
std::string quick_tap(double x, double y, int frames_after) {
    return "down " + num(x) + " " + num(y) + "\nup\nwait " + std::to_string(frames_after) + "\n";
}

// A press at (x, y) moved by (mx, my) over `frames` frames, released in the next one.
std::string swipe(double x, double y, double mx, double my, int frames) {
    std::string s = "down " + num(x) + " " + num(y) + "\nwait 1\n";
    for (int i = 1; i <= frames; ++i) {
        s += "move " + num(x + mx * i / frames) + " " + num(y + my * i / frames) + "\nwait 1\n";
    }
    return s + "up\nwait 1\n";
}

}  // namespace

TEST(QuickTaps, EveryQuickTapOnThePhotosCounts) {
    // One tap a second and ten a second: four finds, two misses, the fifth find and the win.
    for (const int gap : {60, 6}) {
        SCOPED_TRACE(gap);
        Play p;
        p.open_level(1);
        std::string script;
        for (int k = 1; k <= 4; ++k) script += quick_tap(spot(1, k)[0], spot(1, k)[1], gap);
        p.run(script);
        EXPECT_EQ(p.g().count("found_mark"), 8);
        EXPECT_EQ(p.g().s.ok, 4);
        EXPECT_EQ(p.g().s.click, 0);
        p.run(quick_tap(240, 200, gap) + quick_tap(240, 200, gap));
        EXPECT_EQ(p.g().lives, 1);
        EXPECT_EQ(p.g().s.no, 2);
        p.run(quick_tap(spot(1, 5)[0], spot(1, 5)[1], gap) + "wait 120\n");
        EXPECT_EQ(p.g().s.ok, 5);
        EXPECT_EQ(p.g().count("win_c"), 1);
    }
}

TEST(QuickTaps, APressAndItsReleaseAreSeenInTwoFrames) {
    Play p;
    p.open_level(1);
    p.s->down(240, 200);
    p.s->up();
    p.s->wait(1);
    EXPECT_TRUE(p.g().pointer().pressed);
    EXPECT_FALSE(p.g().pointer().released);
    EXPECT_EQ(p.g().lives, 3);
    p.s->wait(1);
    EXPECT_FALSE(p.g().pointer().pressed);
    EXPECT_TRUE(p.g().pointer().released);
    EXPECT_EQ(p.g().lives, 2);
    // A release and the next press that reach the game together are two frames as well.
    p.s->down(240, 200);
    p.s->wait(1);
    p.s->up();
    p.s->down(240, 210);
    p.s->up();
    p.s->wait(3);
    EXPECT_EQ(p.g().lives, 0);
}

TEST(QuickTaps, TheLevelSelectStaysReadyAfterAQuickTap) {
    // A quick tap on a completed level asks the replay question; after a no, a quick tap on an
    // unfinished level a second later still chooses it.
    Play p;
    p.to_menu();
    Grid& grid = p.g().s.grid;
    for (int c = 0; c < 5; ++c) grid.set(0, c, 1);
    grid.set(0, Grid::kCount, 5);
    p.g().s.nivel[1] = 2;
    p.g().go_to("room_01_level");
    p.s->wait(1);
    p.run(quick_tap(140, 180, 2));
    ASSERT_TRUE(p.g().dialog());
    p.run("answer no\nwait 60\n" + quick_tap(342, 180, 2));
    EXPECT_EQ(p.g().s.level, 2);
    EXPECT_EQ(p.g().count("trans2"), 1);
    p.run("wait 40");
    EXPECT_EQ(p.g().screen().name, "room_level");
}

TEST(Swipes, AMoveBeyondTheSlopIsNeitherFindNorMiss) {
    // Each begins on difference 2 of level 1's upper photo, seen through the magnifier when on.
    struct Case {
        const char* what;
        int display_w, display_h;
        bool magnifier;
        double mx, my;  // the finger's move in display pixels
        int frames;
        bool back_again;  // and back to where it was pressed before the release
        bool tap;
    };
    const Case cases[] = {
        {"a quick swipe on the photo", 480, 640, false, 40, 0, 4, false, false},
        {"an 11-frame pan in the magnifier", 480, 640, true, -40, 20, 10, false, false},
        {"out and back again", 480, 640, false, 30, 0, 1, true, false},
        {"a wobble within the slop", 480, 640, false, 6, -6, 3, false, true},
        {"a wobble on a dense phone", 1080, 1440, false, 8, 0, 2, false, true},
        {"a swipe on a dense phone", 1080, 1440, false, 0, 16, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        p.run("display " + std::to_string(c.display_w) + " " + std::to_string(c.display_h));
        p.open_level(1);
        if (c.magnifier) p.run("tap @botonLupa\nwait 1");
        auto [x, y] = spot(1, 2);
        const double px = c.magnifier ? 2 * x : x, py = c.magnifier ? 8 + 2 * (y - 8) : y;
        std::string script = swipe(px, py, c.mx, c.my, c.frames);
        if (c.back_again) script.insert(script.rfind("up"), "move " + num(px) + " " + num(py) + "\nwait 1\n");
        p.run(script);
        EXPECT_EQ(p.g().count("found_mark"), c.tap ? 2 : 0);
        EXPECT_EQ(p.g().lives, 3);
        EXPECT_EQ(p.g().count("miss_mark"), 0);
        EXPECT_EQ(p.g().s.click, 0);
    }
}

TEST(Swipes, AQuickFlickOverAThumbnailChoosesNothing) {
    Play p;
    p.to_menu();
    p.g().s.level = 9;
    p.g().go_to("room_01_level");
    p.s->wait(1);
    p.run(swipe(140, 180, 0, -30, 3));
    EXPECT_EQ(p.g().s.level, 9);
    EXPECT_EQ(p.g().count("trans2"), 0);
    EXPECT_EQ(p.g().s.mouse, 1);
}

TEST(Magnifier, ThePictureStaysUnderTheFingerWhilePanning) {
    struct Case {
        int display_w, display_h;
    };
    for (const Case c : {Case{480, 640}, Case{1080, 1440}, Case{720, 1600}}) {
        SCOPED_TRACE(c.display_w);
        Play p;
        p.run("display " + std::to_string(c.display_w) + " " + std::to_string(c.display_h));
        p.open_level(1);
        p.run("tap @botonLupa\nwait 1");
        ASSERT_TRUE(p.g().views.enabled);
        p.run("down 300 100\nwait 1");
        const double ax = p.g().pointer().x, ay = p.g().pointer().y;
        p.run("move 275 90\nwait 1\nmove 250 80\nwait 1\nwait 1");
        // A 50-pixel drag moves the region 25 units at twice the size.
        const auto regions = p.run("dump")["views"]["regions"];
        EXPECT_DOUBLE_EQ(regions[0][0].get<double>(), 25);
        EXPECT_DOUBLE_EQ(regions[0][1].get<double>(), 18);
        EXPECT_DOUBLE_EQ(regions[1][0].get<double>(), 25);
        EXPECT_DOUBLE_EQ(regions[1][1].get<double>(), 262);
        EXPECT_DOUBLE_EQ(p.g().pointer().x, ax);
        EXPECT_DOUBLE_EQ(p.g().pointer().y, ay);
        p.run("up\nwait 1");
    }
}
