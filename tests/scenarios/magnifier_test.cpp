// The magnifier: its button, the back key, the magnified views and the drag panner.
#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

using namespace sl;
using sltest::Play;

namespace {

constexpr double kLupaX = 360, kLupaY = 580;

using sltest::spot;

void toggle(Play& p) {
    p.s->tap(kLupaX, kLupaY);
}

// A drag from one display point to another, held long enough not to be a tap, released where it
// ends.
void drag(Play& p, double x0, double y0, double x1, double y1) {
    p.s->down(x0, y0);
    p.s->wait(1);
    p.s->move(x1, y1);
    p.s->wait(12);
    p.s->up();
    p.s->wait(1);
}

int count(Play& p, const char* kind) {
    return p.g().kinds().find(kind) == kNoKind ? 0 : p.g().count(kind);
}

Rect region(Play& p, int view) {
    return p.g().views.v[static_cast<size_t>(view)].region;
}

void expect_regions_at(Play& p, double x, double y) {
    EXPECT_EQ(region(p, 1).x, x);
    EXPECT_EQ(region(p, 1).y, y);
    EXPECT_EQ(region(p, 2).x, x);
    EXPECT_EQ(region(p, 2).y, y + 244);
}

bool views_shown(Play& p) {
    const Views& v = p.g().views;
    return v.enabled && v.v[1].visible && v.v[2].visible;
}

void expect_on(Play& p) {
    const Entity* b = p.g().first("botonLupa");
    EXPECT_EQ(p.g().s.zoom, 1);
    EXPECT_EQ(p.g().s.back, 1);
    EXPECT_EQ(b->num("zoom"), 1);
    EXPECT_EQ(p.g().sprites().at(b->sprite).name, "spr_zoomout");
    auto bars = p.g().all("barra");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->x, 240);
    EXPECT_EQ(bars[0]->y, 4);
    EXPECT_EQ(bars[1]->x, 240);
    EXPECT_EQ(bars[1]->y, 248);
    EXPECT_EQ(count(p, "inf"), 0);
    EXPECT_TRUE(views_shown(p));
}

void expect_off(Play& p) {
    const Entity* b = p.g().first("botonLupa");
    EXPECT_EQ(p.g().s.zoom, 0);
    EXPECT_EQ(p.g().s.back, 0);
    EXPECT_EQ(b->num("zoom"), 0);
    EXPECT_EQ(p.g().sprites().at(b->sprite).name, "spr_zoomin");
    EXPECT_EQ(count(p, "barra"), 0);
    EXPECT_FALSE(p.g().views.enabled);
    EXPECT_FALSE(p.g().views.v[1].visible || p.g().views.v[2].visible);
}

}  // namespace

TEST(Magnifier, StartsOffAndTheButtonSwitchesItSilently) {
    Play p;
    p.open_level(1);
    expect_off(p);
    expect_regions_at(p, 0, 8);
    EXPECT_EQ(p.g().s.offsetY, 8);
    EXPECT_EQ(p.g().s.sepY, 8);
    EXPECT_EQ(p.g().s.w, 480);
    EXPECT_EQ(p.g().s.h, 236);
    p.s->wait(5);  // past the start of the music
    p.s->log().take();

    toggle(p);
    expect_on(p);
    toggle(p);
    expect_off(p);
    if (p.g().kinds().find("inf") != kNoKind) {
        ASSERT_EQ(count(p, "inf"), 1);
        EXPECT_EQ(p.g().first("inf")->x, 448);
        EXPECT_EQ(p.g().first("inf")->y, 0);
    }
    for (const auto& c : p.s->log().take()) EXPECT_NE(c["what"], "sound") << c;
    // The box is strict: exactly 31 px off the centre is outside.
    p.s->tap(kLupaX + 31, kLupaY);
    p.s->tap(kLupaX, kLupaY - 31);
    EXPECT_EQ(p.g().s.zoom, 0);
}

TEST(Magnifier, TheBackKeyClosesTheMagnifierFirstThenLeavesThePlayScreen) {
    Play p;
    p.open_level(1);
    p.s->back();  // off: nothing of the magnifier's
    EXPECT_EQ(p.g().screen().name, "room_00_start");

    p.open_level(1);
    toggle(p);
    p.s->back();
    EXPECT_EQ(p.g().screen().name, "room_level");
    expect_off(p);
    p.s->back();
    EXPECT_EQ(p.g().screen().name, "room_00_start");
}

TEST(Magnifier, DraggingMovesBothRegionsByHalfTheFingersMoveOnTheDisplay) {
    // At twice the size, a drag 30 px left and 20 px up moves the regions 15 and 10 units, on a
    // display of any density.
    struct Case {
        int display_scale;
        double x, y;  // the regions after the drag
    };
    for (const Case& c : {Case{1, 15, 18}, Case{2, 15, 18}}) {
        SCOPED_TRACE(c.display_scale);
        Play p;
        p.s->device().w = 480 * c.display_scale;
        p.s->device().h = 640 * c.display_scale;
        p.open_level(1);
        // With the magnifier off the hidden regions move too.
        drag(p, 200, 200, 170, 180);
        expect_regions_at(p, c.x, c.y);
        EXPECT_FALSE(p.g().views.enabled);
        EXPECT_EQ(p.g().lives, 3);
        // Below the photos the pointer does not pan.
        drag(p, 200, 600, 100, 500);
        expect_regions_at(p, c.x, c.y);
        toggle(p);
        expect_on(p);
        expect_regions_at(p, c.x, c.y);
    }
}

TEST(Magnifier, PanningStopsAtTheBottomRightQuarter) {
    Play p;
    p.open_level(1);
    toggle(p);
    drag(p, 470, 480, 0, 0);
    expect_regions_at(p, 235, 126);
    drag(p, 470, 480, 0, 8);
    expect_regions_at(p, 240, 126);
    // And back to the top-left corner.
    drag(p, 0, 8, 470, 480);
    drag(p, 0, 8, 470, 480);
    expect_regions_at(p, 0, 8);
}

TEST(Magnifier, APressHeld12FramesOnAPhotoIsADragNotATap) {
    struct Case {
        bool magnified;
        double x, y;  // display point of the press
        int held;     // frames between the press and the release
        int found, lives;
    };
    // Difference 1 of level 1 stands at (71, 78); magnified from (0, 8) it shows at (142, 148).
    const Case cases[] = {
        {false, 71, 78, 12, 0, 3},  {false, 240, 200, 12, 0, 3}, {true, 142, 148, 12, 0, 3},
        {true, 240, 200, 12, 0, 3}, {false, 71, 78, 11, 2, 3},   {false, 240, 200, 11, 0, 2},
        {true, 142, 148, 40, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnified << " " << c.x << "," << c.y << " " << c.held);
        Play p;
        p.open_level(1);
        if (c.magnified) toggle(p);
        p.s->down(c.x, c.y);
        p.s->wait(c.held);
        EXPECT_EQ(p.g().s.click, c.held > 12 ? 2 : 0);
        p.s->up();
        p.s->wait(1);
        EXPECT_EQ(p.g().s.click, 0);
        EXPECT_EQ(p.g().count("found_mark"), c.found);
        EXPECT_EQ(p.g().lives, c.lives);
        expect_regions_at(p, 0, 8);  // a still press does not pan
    }
}

TEST(Magnifier, ATapActsOnThePhotoPointShownUnderTheFinger) {
    Play p;
    p.open_level(1);
    toggle(p);
    // Where difference 1 stands unmagnified, the view shows another point of the photo: a miss.
    p.s->tap(71, 78);
    EXPECT_EQ(p.g().lives, 2);
    EXPECT_EQ(p.g().count("found_mark"), 0);
    // Difference 1 as magnified from (0, 8).
    p.s->tap(142, 148);
    EXPECT_EQ(p.g().count("found_mark"), 2);
    EXPECT_EQ(p.g().lives, 2);
    // Panned to (15, 18): the lower copy of difference 3 (71, 367) shows at (112, 462).
    drag(p, 200, 200, 170, 180);
    expect_regions_at(p, 15, 18);
    EXPECT_EQ(p.g().lives, 2);
    p.s->tap(112, 462);
    EXPECT_EQ(p.g().count("found_mark"), 4);
    EXPECT_EQ(p.g().count("true3"), 0);
    EXPECT_EQ(p.g().lives, 2);
}

TEST(Magnifier, AfterTheFifthFindTheViewsVanishButTheMagnifierStaysOn) {
    Play p;
    p.open_level(1);
    for (int k = 2; k <= 5; ++k) p.find(1, k);
    toggle(p);
    p.s->tap(142, 148);  // difference 1, through the view
    ASSERT_EQ(p.g().count("found_mark"), 10);
    EXPECT_FALSE(views_shown(p));
    EXPECT_EQ(p.g().first("botonLupa")->num("zoom"), 0);
    EXPECT_EQ(p.g().s.zoom, 1);
    EXPECT_EQ(p.g().s.back, 1);
    EXPECT_EQ(count(p, "barra"), 2);
    EXPECT_EQ(p.g().sprites().at(p.g().first("botonLupa")->sprite).name, "spr_zoomout");
    // Neither the back key nor the button does anything until the win panel.
    p.s->back();
    toggle(p);
    EXPECT_EQ(p.g().screen().name, "room_level");
    EXPECT_EQ(p.g().s.zoom, 1);
    EXPECT_EQ(count(p, "barra"), 2);
    EXPECT_FALSE(views_shown(p));
    p.s->wait(seconds(1.6));
    EXPECT_EQ(p.g().s.back, 0);
    p.s->back();
    EXPECT_EQ(p.g().screen().name, "room_00_start");
}

// The level number's ribbon, shown for the level's first 2 s, stands over the screen: the
// magnifier's views, which show the scene, never hold it.
TEST(Magnifier, TheLevelRibbonIsNotMagnified) {
    Play p;
    p.open_level(1);
    toggle(p);
    expect_on(p);
    ASSERT_EQ(count(p, "level_caption"), 1);
    const sl::DrawList& list = p.g().render();
    const sl::SpriteId caption = p.g().sprite("spr_caption");
    const auto holds = [&](const std::vector<sl::DrawCmd>& cmds) {
        bool art = false, number = false;
        for (const sl::DrawCmd& c : cmds) {
            art |= c.type == sl::DrawCmd::Type::Image && c.sprite == caption;
            number |= c.type == sl::DrawCmd::Type::Text && c.font == "fnt_level";
        }
        return art && number;
    };
    EXPECT_FALSE(holds(list.world));
    EXPECT_TRUE(holds(list.gui));
}
