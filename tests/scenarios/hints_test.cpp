// The hint button and the hint circle on the play screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.hpp"

using namespace sl;
using sltest::Play;

namespace {

constexpr double kHintX = 120, kHintY = 580;

using sltest::spot;

void tap_hint(Play& p) {
    p.s->tap(kHintX, kHintY);
}

int sounds(const nlohmann::json& log, const std::string& name) {
    int n = 0;
    for (const auto& c : log) n += c["what"] == "sound" && c["name"] == name ? 1 : 0;
    return n;
}

// One entry per save, holding the keys it wrote, so a comparison with a one-element vector checks
// the number of saves and their keys together.
std::vector<nlohmann::json> saves(const nlohmann::json& log) {
    std::vector<nlohmann::json> out;
    for (const auto& c : log) {
        if (c["what"] == "save") out.push_back(c["keys"]);
    }
    return out;
}

const nlohmann::json kHintKeys = {"hint", "objetos"};

}  // namespace

TEST(Hints, AHintCirclesTheLastUnfoundDifferenceAndIsCountedOnlyOnAnUnfinishedLevel) {
    struct Case {
        int nivel;
        int hint, hints_col, score_change;
    };
    // One hint used before; on a completed level the next ones are free.
    for (const Case& c : {Case{1, 1, 2, -40}, Case{2, 0, 1, 0}}) {
        // One hint in the grid leaves 2, and the tap brings that to 1 in both cases. Only the
        // unfinished level (nivel 1) counts it, raising s.hint to 1 and the column to 2, and pays
        // 40 points.
        SCOPED_TRACE(c.nivel);
        Play p;
        p.g().s.nivel[1] = c.nivel;
        p.g().s.grid.set(0, Grid::kHints, 1);
        p.open_level(1);
        EXPECT_EQ(p.g().s.help, 2);
        for (int k = 1; k <= 4; ++k) p.find(1, k);
        // Lets the points of the four finds settle before the score is sampled.
        p.s->wait(30);
        const int score = p.g().score;
        p.s->log().take();

        tap_hint(p);
        EXPECT_EQ(p.g().s.help, 1);
        EXPECT_EQ(p.g().s.hint, c.hint);
        EXPECT_EQ(p.g().s.grid.get(0, Grid::kHints), c.hints_col);
        // The only candidate left is difference 5, circled on the upper photo.
        auto circles = p.g().all("hint2");
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0]->x, spot(1, 5)[0]);
        EXPECT_EQ(circles[0]->y, spot(1, 5)[1]);
        const nlohmann::json log = p.s->log().take();
        EXPECT_EQ(sounds(log, "sound_button"), 1);
        EXPECT_EQ(saves(log), std::vector<nlohmann::json>{kHintKeys});
        // The log shows which keys were written, the file shows the values that reached it.
        const std::string file = p.dir.read("save.ini");
        EXPECT_NE(file.find("hint=" + std::to_string(c.hint)), std::string::npos);
        EXPECT_NE(file.find(p.g().s.grid.text()), std::string::npos);
        // The cost is taken 4 a frame over 10 frames.
        if (c.score_change != 0) {
            // After the tap's own frame the cost must not be fully taken yet. Nine more frames
            // complete the ten, 10 x 4 = 40, and the wait of 20 after that shows that the
            // deduction stops there.
            EXPECT_GT(p.g().score, score + c.score_change);
        }
        p.s->wait(9);
        EXPECT_EQ(p.g().score, score + c.score_change);
        p.s->wait(20);
        EXPECT_EQ(p.g().score, score + c.score_change);
    }
}

TEST(Hints, HintsUsedOnAnUnfinishedLevelOutliveARelaunch) {
    Play p;
    p.open_level(6);
    tap_hint(p);
    tap_hint(p);
    p.s->relaunch();
    p.open_level(6);
    // Two used before the relaunch leave one of three. Of the next two taps only the first counts,
    // so the totals stop at 3 and s.help stays at 0.
    EXPECT_EQ(p.g().s.help, 1);
    EXPECT_EQ(p.g().s.hint, 2);
    tap_hint(p);
    tap_hint(p);  // none left
    EXPECT_EQ(p.g().s.help, 0);
    EXPECT_EQ(p.g().s.hint, 3);
    EXPECT_EQ(p.g().s.grid.get(5, Grid::kHints), 3);
}

TEST(Hints, WithNoHintsLeftTheButtonOnlySoundsAndSavesTheSameValues) {
    Play p;
    p.g().s.grid.set(0, Grid::kHints, 3);
    p.open_level(1);
    EXPECT_EQ(p.g().s.help, 0);
    // Read before the tap and compared by value below: the button still saves, but hint=0 and the
    // same grid text.
    const std::string before = p.dir.read("save.ini");
    p.s->log().take();
    tap_hint(p);
    p.s->wait(20);
    const nlohmann::json log = p.s->log().take();
    EXPECT_EQ(sounds(log, "sound_button"), 1);
    EXPECT_EQ(saves(log), std::vector<nlohmann::json>{kHintKeys});
    EXPECT_EQ(p.g().count("hint2"), 0);
    EXPECT_EQ(p.g().count("score3"), 0);
    EXPECT_EQ(p.g().s.help, 0);
    EXPECT_EQ(p.g().s.hint, 0);
    EXPECT_EQ(p.g().s.grid.get(0, Grid::kHints), 3);
    EXPECT_EQ(p.g().score, 0);
    const std::string file = p.dir.read("save.ini");
    EXPECT_NE(file.find("hint=0"), std::string::npos);
    EXPECT_NE(file.find(p.g().s.grid.text()), std::string::npos);
}

TEST(Hints, NoHintAndNoSoundOnceTheLevelIsWonOrTheLivesAreOut) {
    struct Case {
        const char* name;
        void (*setup)(Play&);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const Case cases[] = {
        {"fifth find",
         [](Play& p) {
             for (int k = 1; k <= 5; ++k) p.find(1, k);
         }},
        {"lives out",
         [](Play& p) {
             for (int i = 0; i < 3; ++i) p.s->tap(20 + 30 * i, 230);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.open_level(1);
        c.setup(p);
        p.s->log().take();
        tap_hint(p);
        const nlohmann::json log = p.s->log().take();
        EXPECT_EQ(sounds(log, "sound_button"), 0);
        EXPECT_TRUE(saves(log).empty());
        EXPECT_EQ(p.g().count("hint2"), 0);
        EXPECT_EQ(p.g().s.help, 3);
        // The button does not even react: its scale stays at 1 and all three hints remain.
        EXPECT_DOUBLE_EQ(p.g().first("help1")->scale, 1.0);
    }
}

TEST(Hints, TwoHintsShowTwoCirclesEachForFiveSeconds) {
    Play p;
    p.open_level(1);
    tap_hint(p);  // the first circle is made in this frame
    const auto first = p.g().frame();
    p.s->wait(60);
    tap_hint(p);
    EXPECT_EQ(p.g().count("hint2"), 2);
    EXPECT_EQ(p.g().s.help, 1);
    // Each circle lives 300 frames from the one it was made in. The first is still there at first
    // + 299 and gone one frame later; the second, made 61 frames after it, is gone within the 62
    // waited at the end.
    p.s->wait(static_cast<int>(first + 299 - p.g().frame()));
    EXPECT_EQ(p.g().count("hint2"), 2);
    p.s->wait(1);
    EXPECT_EQ(p.g().count("hint2"), 1);
    p.s->wait(62);
    EXPECT_EQ(p.g().count("hint2"), 0);
}

TEST(Hints, ATapOnTheCircleRemovesItAndFindsTheDifferenceBeneath) {
    Play p;
    p.open_level(1);
    tap_hint(p);
    const Entity* c = p.g().first("hint2");
    ASSERT_TRUE(c);
    // Copied while the circle exists, as the second game below uses the same place. The lower
    // photo repeats the upper one 244 further down.
    const double x = c->x, y = c->y;
    // Finding the difference by its lower copy leaves the circle.
    p.s->tap(x, y + 244);
    // One find puts a mark on both photos, hence 2.
    EXPECT_EQ(p.g().count("found_mark"), 2);
    EXPECT_EQ(p.g().count("hint2"), 1);

    Play q;
    q.open_level(1);
    tap_hint(q);
    q.s->tap(x, y);  // the same seed circles the same difference
    EXPECT_EQ(q.g().count("hint2"), 0);
    EXPECT_EQ(q.g().count("found_mark"), 2);
    // The tap counts as a find and not as a miss, so no life is lost.
    EXPECT_EQ(q.g().lives, 3);
}
