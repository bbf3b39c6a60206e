// The runtime's ordering rules that the game relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"

using namespace sl;

namespace {

// A small world: kinds record what they see in a shared trace.
std::vector<std::string> trace;

// The two shapes the tests tell apart: box fills a 20x20 square, while dot takes a pointer only
// within a radius of 5. The fields are separated by tabs, with one sprite to a line.
SpriteTable sprites() {
    return SpriteTable::parse(
        "box\tb.png\t20\t20\t10\t10\tbox\n"
        "dot\td.png\t10\t10\t5\t5\tcircle 5\n");
}

// A test first declares kinds and screens, then calls start(), and only then taps or steps,
// because rt is null until start() builds it from the tables. rt is the last member, so it is
// destroyed before the tables it was built from.
struct World {
    SpriteTable sp = sprites();
    KindTable kinds;
    ScreenTable screens;
    std::unique_ptr<Runtime> rt;

    // Adds the kind first and returns the table's own entry, since d has been moved from by then.
    // Handlers are therefore attached after the add. The tests fill in one kind before they add
    // the next, so no reference has to outlive a later add.
    KindDef& def(const std::string& name, const std::string& sprite = "box") {
        KindDef d;
        d.name = name;
        d.sprite = sp.find(sprite);
        kinds.add(std::move(d));
        return kinds.at(kinds.id(name));
    }
    void screen(const std::string& name, std::vector<Placement> layout) {
        ScreenDef s;
        s.name = name;
        s.layout = std::move(layout);
        screens.add(std::move(s));
    }
    Runtime& start() {
        // The trace is shared by all the tests, so it is emptied here. This must come before
        // launch(), which already runs creation and start handlers; clearing later would lose
        // entries such as "create b@0".
        trace.clear();
        rt = std::make_unique<Runtime>(kinds, screens, sp);
        rt->launch();
        return *rt;
    }
    // Press and release each get a step of their own, because input is served by step(). One tap
    // therefore takes two frames.
    void tap(double x, double y) {
        rt->input_down(x, y, x, y);
        rt->step();
        rt->input_up();
        rt->step();
    }
};

// Captures the text by value because the handler outlives this call. The frame number is added so
// that a test can check when an event ran as well as in what order, as in "out@2".
Handler note(std::string what) {
    return [what](Runtime& rt, Entity&) { trace.push_back(what + "@" + std::to_string(rt.frame())); };
}

}  // namespace

TEST(Runtime, ReleaseIsServedByKindOrderThenAnywhere) {
    World w;
    // Declared out of creation order on purpose: the table order decides.
    w.def("spot")[Event::Release] = [](Runtime&, Entity&) { trace.push_back("spot"); };
    w.def("zone")[Event::Release] = [](Runtime&, Entity&) { trace.push_back("zone"); };
    w.def("panner")[Event::ReleaseAny] = [](Runtime&, Entity&) { trace.push_back("any"); };
    w.def("far")[Event::Release] = [](Runtime&, Entity&) { trace.push_back("far"); };
    // The layout creates zone before spot, yet spot is served first because it was declared first.
    // panner stands away from the tap and still hears it, through ReleaseAny, but only after both
    // direct hits. far is neither under the pointer nor listening for ReleaseAny, so it stays
    // silent.
    w.screen("s", {{"panner", 0, 0}, {"zone", 100, 100}, {"spot", 100, 100}, {"far", 300, 300}});
    w.start();
    w.tap(100, 100);
    EXPECT_EQ(trace, (std::vector<std::string>{"spot", "zone", "any"}));
}

TEST(Runtime, CreationHandlersRunBeforeScreenAndGameStart) {
    World w;
    auto& a = w.def("a");
    a[Event::Create] = note("create a");
    a[Event::GameStart] = note("game a");
    a[Event::ScreenStart] = note("start a");
    auto& b = w.def("b");
    b[Event::Create] = note("create b");
    b[Event::ScreenStart] = note("start b");
    // The layout reverses the declaration order to separate two rules: creation follows the layout
    // (b, then a), while the start events follow the kind table (a, then b). Everything happens
    // inside launch(), hence frame 0 throughout.
    w.screen("s", {{"b", 0, 0}, {"a", 0, 0}});
    w.start();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"create b@0", "create a@0", "game a@0", "start a@0", "start b@0"}));
}

TEST(Runtime, RemovedEntityGetsNoFurtherEventsAndChangeKindKeepsFields) {
    World w;
    auto& killer = w.def("killer");
    killer[Event::Step] = [](Runtime& rt, Entity&) {
        // killer is declared before victim, so its step handler runs first in the same frame. The
        // count must already be 0 inside this handler, and the victim's own step must not follow.
        for (Entity* v : rt.all("victim")) rt.destroy(*v);
        trace.push_back("killed, count " + std::to_string(rt.count("victim")));
    };
    w.def("victim")[Event::Step] = note("victim step");
    auto& morph = w.def("morph");
    morph[Event::Step] = [](Runtime& rt, Entity& e) {
        e.num("kept") = 7;
        e.x = 42;
        // The entity stays the same object with another kind: x and "kept" survive. Neither kind's
        // Create handler runs for the change, so "plain created" must be absent from the trace.
        rt.change_kind(e, "plain");
    };
    morph[Event::Create] = note("morph created");
    auto& plain = w.def("plain");
    plain[Event::Create] = note("plain created");
    w.screen("s", {{"killer", 0, 0}, {"victim", 0, 0}, {"morph", 0, 0}});
    Runtime& rt = w.start();
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"morph created@0", "killed, count 0"}));
    Entity* p = rt.first("plain");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->num("kept"), 7);
    EXPECT_EQ(p->x, 42);
    EXPECT_EQ(rt.count("morph"), 0);
    // killer and the former morph are left; the destroyed victim is gone from the list once the
    // step has ended.
    EXPECT_EQ(rt.entities().size(), 2u);
}

TEST(Runtime, ScreenChangeTakesEffectWhenTheHandlerReturns) {
    World w;
    w.def("leaver")[Event::Step] = [](Runtime& rt, Entity&) {
        // The call only requests the change: the rest of this handler still runs on the old
        // screen. The new screen is then created within the same step, which is why arrive is
        // recorded at frame 1.
        rt.go_to("other");
        trace.push_back("after go_to");
    };
    w.def("late")[Event::Step] = note("late step");  // served after the leaver: must not run
    w.def("arrive")[Event::Create] = note("arrive");
    w.screen("s", {{"leaver", 0, 0}, {"late", 0, 0}});
    w.screen("other", {{"arrive", 0, 0}});
    Runtime& rt = w.start();
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"after go_to", "arrive@1"}));
    EXPECT_EQ(rt.screen().name, "other");
}

TEST(Runtime, LivesOutRunsOncePerFall) {
    World w;
    auto& c = w.def("ctl");
    c[Event::Step] = [](Runtime& rt, Entity& e) {
        // Handlers see frame 1 during the first step, so the six steps below cover frames 1 to 6.
        // At frame 6 lives is still 0, which must not add a third entry.
        const int f = static_cast<int>(rt.frame());
        if (f == 1) rt.lives = 1;
        if (f == 2) rt.lives = 0;   // falls: runs
        if (f == 3) rt.lives = -1;  // still down: does not run again
        // Rising above zero arms the event again; without this the fall at frame 5 would be no new
        // fall.
        if (f == 4) rt.lives = 2;
        if (f == 5) rt.lives = 0;  // falls again: runs
        (void)e;
    };
    c[Event::LivesOut] = note("out");
    w.screen("s", {{"ctl", 0, 0}});
    Runtime& rt = w.start();
    for (int i = 0; i < 6; ++i) rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"out@2", "out@5"}));
}

TEST(Runtime, TimersCountFramesAndStopForDialogs) {
    World w;
    auto& t = w.def("t");
    t[Event::Create] = [](Runtime&, Entity& e) { e.timer[0] = seconds(0.2); };  // 12 frames
    t[Event::Timer0] = [](Runtime& rt, Entity& e) {
        trace.push_back("t0@" + std::to_string(rt.frame()));
        // Due one frame later, at 13, but the dialog opened next stops the count, so the timer has
        // to wait until the answer.
        e.timer[1] = 1;
        rt.ask("Exit Game?", [](Runtime& r, bool yes) {
            trace.push_back(std::string(yes ? "yes" : "no") + "@" + std::to_string(r.frame()));
        });
    };
    t[Event::Timer1] = note("t1");
    w.screen("s", {{"t", 0, 0}});
    Runtime& rt = w.start();
    for (int i = 0; i < 12; ++i) rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t0@12"}));
    ASSERT_TRUE(rt.dialog());
    for (int i = 0; i < 5; ++i) rt.step();  // frozen: no frames while the dialog is open
    EXPECT_EQ(rt.frame(), 12u);
    // The callback must see frame 12, before the count moves on. The step that follows is then
    // frame 13, where the held timer finally runs out.
    rt.answer(true);
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t0@12", "yes@12", "t1@13"}));
}

TEST(Runtime, PressReachesOnlyEntitiesWhoseArtIsUnderThePointer) {
    World w;
    w.def("round", "dot")[Event::Press] = [](Runtime&, Entity&) { trace.push_back("round"); };
    w.def("square")[Event::Press] = [](Runtime&, Entity&) { trace.push_back("square"); };
    w.screen("s", {{"round", 100, 100}, {"square", 100, 100}});
    Runtime& rt = w.start();
    // (104, 104): inside the 20x20 box, outside the circle of radius 5.
    rt.input_down(104, 104, 104, 104);
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"square"}));
    rt.input_up();
    rt.step();
    trace.clear();
    // Two pixels off on each axis is about 2.8 from the centre, inside the radius of 5, whereas
    // four pixels off was about 5.7. Both shapes are hit now, and they are served in declaration
    // order.
    rt.input_down(102, 102, 102, 102);
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"round", "square"}));
}

TEST(Runtime, PointerMapsThroughTheViewWhosePortHoldsIt) {
    World w;
    w.def("probe")[Event::Press] = [](Runtime& rt, Entity&) {
        trace.push_back(std::to_string(int(rt.pointer().x)) + "," + std::to_string(int(rt.pointer().y)));
    };
    w.screen("s", {{"probe", 60, 20}});
    Runtime& rt = w.start();
    // Views are switched on after the launch, so the mapping has to use their state at the time of
    // the press. Taken as area coordinates, (20, 28) would miss the probe, whose box reaches only
    // from 50 to 70 across.
    rt.views.enabled = true;
    View& v = rt.views.v[1];
    v.visible = true;
    v.region = {50, 10, 240, 118};
    // The port is twice the region's size and starts 8 pixels down. Forgetting that offset would
    // give 10 + 28/2 = 24 for y instead of 20.
    v.port = {0, 8, 480, 236};
    // Display (20, 28) is area (50 + 20/2, 10 + 20/2) = (60, 20), where the probe stands.
    rt.input_down(20, 28, 20, 28);
    rt.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"60,20"}));
}
