// The level select: layout and labels, scrolling, telling taps from drags, choosing a level and
// the replay of a completed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.hpp"
#include "ui/texts.hpp"

using namespace sl;
using sltest::Play;

namespace {

std::string mini(int n) {
    return std::string("mini") + (n < 10 ? "0" : "") + std::to_string(n);
}

const std::string& room(Play& p) {
    return p.g().screen().name;
}

int count(Play& p, const char* kind) {
    return p.g().kinds().find(kind) == kNoKind ? 0 : p.g().count(kind);
}

Rect& view(Play& p) {
    return p.g().views.main().region;
}

// Straight to the level select from the main menu, with whatever state the test has set.
void open_select(Play& p) {
    p.g().go_to("room_01_level");
    p.s->wait(1);
    ASSERT_EQ(room(p), "room_01_level");
}

void complete(Play& p, int level, int misses, int hints) {
    Grid& grid = p.g().s.grid;
    for (int c = 0; c < 5; ++c) grid.set(level - 1, c, 1);
    grid.set(level - 1, Grid::kCount, 5);
    grid.set(level - 1, Grid::kMisses, misses);
    grid.set(level - 1, Grid::kHints, hints);
    p.g().s.nivel[static_cast<size_t>(level)] = 2;
}

// A press held long enough to be a drag, moved from one display point to another.
void drag(Play& p, double x0, double y0, double x1, double y1) {
    p.s->down(x0, y0);
    p.s->wait(1);
    p.s->move(x1, y1);
    p.s->wait(13);
    p.s->up();
    p.s->wait(1);
}

bool sounded(const nlohmann::json& log) {
    for (const auto& c : log) {
        if (c["what"] == "sound" && c["name"] == "sound_button") return true;
    }
    return false;
}

// The state of a choice just made of level n.
void expect_chosen(Play& p, int n) {
    EXPECT_EQ(p.g().s.level, n);
    EXPECT_EQ(p.g().s.mouse, 6);
    EXPECT_EQ(p.g().first(mini(n))->layer, -51);
    const auto frames = p.g().all("recuadro");
    for (int k = 1; k <= 50; ++k) {
        const Entity* f = frames[static_cast<size_t>(k - 1)];
        EXPECT_EQ(f->tint, k == n ? 0x0000FFu : kWhite) << "frame " << k;
        EXPECT_EQ(f->layer == -51, k == n) << "frame " << k;
    }
    EXPECT_EQ(count(p, "view"), 0);
    ASSERT_EQ(count(p, "trans2"), 1);
    EXPECT_EQ(p.g().first("trans2")->x, view(p).x);
    EXPECT_EQ(p.g().first("trans2")->y, view(p).y);
}

void expect_nothing_chosen(Play& p, int level_before) {
    EXPECT_EQ(p.g().s.level, level_before);
    EXPECT_EQ(count(p, "trans2"), 0);
    EXPECT_EQ(count(p, "view"), 1);
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(p.g().first(mini(k))->layer, 10) << k;
}

}  // namespace

TEST(LevelSelect, BuiltFromTheMenuWithThumbnailsFramesTicksAndLabels) {
    Play p;
    p.to_menu();
    Game& g = p.g();
    g.s.grid.set(0, Grid::kCount, 3);
    complete(p, 12, 0, 0);
    complete(p, 27, 0, 0);
    p.s->log().take();
    p.s->tap(240, 370);  // the level-select button on the main menu
    p.s->wait(10);
    ASSERT_EQ(room(p), "room_01_level");
    EXPECT_EQ(g.s.banner, 0);
    bool removed = false;
    for (const auto& c : p.s->log().take()) removed |= c["what"] == "banner" && c["call"] == "remove";
    EXPECT_TRUE(removed);
    EXPECT_EQ(g.s.mouse, 1);

    struct At {
        int level;
        double x, y;
    };
    for (const At& a : {At{1, 140, 192}, At{2, 342, 192}, At{10, 342, 592}, At{11, 140, 697},
                        At{12, 342, 697}, At{13, 140, 792}, At{50, 342, 2592}}) {
        const Entity* t = g.first(mini(a.level));
        ASSERT_NE(t, nullptr) << a.level;
        EXPECT_EQ(t->x, a.x) << a.level;
        EXPECT_EQ(t->y, a.y) << a.level;
        EXPECT_EQ(g.sprites().at(t->sprite).name, "spr_" + mini(a.level));
    }
    // One frame per thumbnail, in level order; the label-height entities by the row rule, left
    // column first.
    const auto frames = g.all("recuadro");
    ASSERT_EQ(frames.size(), 50u);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(frames[static_cast<size_t>(n - 1)]->x, g.first(mini(n))->x) << n;
        EXPECT_EQ(frames[static_cast<size_t>(n - 1)]->y, g.first(mini(n))->y) << n;
    }
    const auto tests = g.all("test");
    ASSERT_EQ(tests.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(tests[static_cast<size_t>(i)]->x, i < 25 ? 140 : 342) << i;
        EXPECT_EQ(tests[static_cast<size_t>(i)]->y, 218 + 100 * (i % 25)) << i;
    }
    const auto ticks = g.all("lvlcompleted");
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0]->x, 342);
    EXPECT_EQ(ticks[0]->y, 697);
    EXPECT_EQ(ticks[1]->x, 140);
    EXPECT_EQ(ticks[1]->y, 1492);
    ASSERT_EQ(count(p, "more_c"), 1);
    EXPECT_EQ(g.first("more_c")->x, 240);
    EXPECT_EQ(g.first("more_c")->y, 2692);

    // Creation order: thumbnails, the more-games button, frames, label-height entities, ticks.
    std::vector<std::string> order;
    for (const Entity* e : g.entities()) {
        const std::string& k = g.kind_name(e->kind);
        const std::string group = k.rfind("mini", 0) == 0 ? "mini" : k;
        if (order.empty() || order.back() != group) order.push_back(group);
    }
    const std::vector<std::string> built = {"mini", "more_c", "recuadro", "test", "lvlcompleted"};
    EXPECT_NE(std::search(order.begin(), order.end(), built.begin(), built.end()), order.end());

    struct Text {
        std::string text;
        double x, y;
    };
    std::vector<Text> texts;
    int more_words = 0;  // the more-games button's word and its shade
    for (const DrawCmd& c : g.render().world) {
        if (c.type != DrawCmd::Type::Text) continue;
        if (c.font == "fnt_button") {
            more_words += c.text == "More games";
            continue;
        }
        EXPECT_EQ(c.font, "fnt_label");
        EXPECT_EQ(c.tint, kWhite);
        EXPECT_EQ(c.align, Align::Left);
        texts.push_back({c.text, c.x, c.y});
    }
    EXPECT_EQ(texts.size(), 100u);
    EXPECT_EQ(more_words, 2);
    auto drawn = [&](const std::string& t, double x, double y) {
        for (const Text& d : texts) {
            if (d.text == t && d.x == x && d.y == y) return true;
        }
        return false;
    };
    // The letters' top at 207 + 100 per row: the font's line starts 7 px above its capitals.
    EXPECT_TRUE(drawn("Level 1", 70, 200));
    EXPECT_TRUE(drawn("3/5", 175, 200));
    EXPECT_TRUE(drawn("Level 12", 272, 700));  // labels follow the row rule, thumbnails do not
    EXPECT_TRUE(drawn("5/5", 377, 700));
    EXPECT_TRUE(drawn("Level 50", 272, 2600));
    EXPECT_TRUE(drawn("0/5", 377, 2600));
}

TEST(LevelSelect, QuickTapStartsAnUnfinishedLevelAfterTheFadeEvenIfTheFingerMoved) {
    Play p;
    p.to_menu();
    p.g().s.level = 9;
    open_select(p);
    p.s->log().take();
    p.s->down(140, 180);
    p.s->wait(1);
    p.s->move(140, 170);  // the list follows the finger a little
    p.s->wait(5);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(view(p).y, 10);
    expect_chosen(p, 1);
    EXPECT_TRUE(sounded(p.s->log().take()));
    p.s->wait(35);
    EXPECT_EQ(room(p), "room_01_level");
    p.s->wait(1);
    EXPECT_EQ(room(p), "room_level");
    EXPECT_EQ(p.g().s.level, 1);
}

TEST(LevelSelect, APressHeldAFifthOfASecondIsADragAndChoosesNothing) {
    // Frames the pointer stays down after the press frame, before the release frame.
    struct Case {
        int held;
        bool chosen;
    };
    for (const Case c : {Case{10, true}, Case{11, false}, Case{40, false}}) {
        SCOPED_TRACE(c.held);
        Play p;
        p.to_menu();
        p.g().s.level = 9;
        open_select(p);
        p.s->down(342, 180);
        p.s->wait(1 + c.held);
        p.s->up();
        p.s->wait(1);
        if (c.chosen) {
            expect_chosen(p, 2);
            continue;
        }
        expect_nothing_chosen(p, 9);
        EXPECT_EQ(p.g().s.mouse, 1);
        p.s->tap(140, 180);  // the next quick tap works
        expect_chosen(p, 1);
    }
}

TEST(LevelSelect, ATapThatBeginsOnABarChoosesNothing) {
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "top bar" : "bottom bar");
        Play p;
        p.to_menu();
        p.g().s.level = 9;
        open_select(p);
        double y0 = 50, y1 = 180;  // from the top bar down onto level 1, the view held at the top
        if (!top) {
            for (int i = 0; i < 4; ++i) drag(p, 240, 560, 240, 20);
            ASSERT_EQ(view(p).y, 2140);
            y0 = 600, y1 = 450;  // from the bottom bar up onto level 49, the view held at the end
        }
        p.s->down(140, y0);
        p.s->wait(1);
        p.s->move(140, y1);
        p.s->wait(2);
        p.s->up();
        p.s->wait(1);
        const Pointer& ptr = p.g().pointer();
        ASSERT_TRUE(p.g().over(*p.g().first(mini(top ? 1 : 49)), ptr.x, ptr.y));
        expect_nothing_chosen(p, 9);
        p.s->wait(1);
        EXPECT_EQ(p.g().s.mouse, 1);
    }
}

TEST(LevelSelect, AfterAChoiceOtherThumbnailsDoNothingAndTheListNoLongerScrolls) {
    Play p;
    p.to_menu();
    complete(p, 4, 0, 0);
    open_select(p);
    p.s->tap(140, 180);
    expect_chosen(p, 1);
    p.s->tap(342, 180);  // level 2, unfinished
    p.s->wait(1);
    p.s->tap(342, 280);  // level 4, completed: no replay question either
    EXPECT_FALSE(p.g().dialog().has_value());
    p.s->down(240, 400);
    p.s->wait(1);
    p.s->move(240, 100);
    p.s->wait(3);
    EXPECT_EQ(view(p).y, 0);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(p.g().s.level, 1);
    EXPECT_EQ(p.g().s.mouse, 6);
    EXPECT_EQ(p.g().first("mini02")->layer, 10);
    EXPECT_EQ(count(p, "trans2"), 1);
    p.s->wait(30);
    ASSERT_EQ(room(p), "room_level");
    EXPECT_EQ(p.g().s.level, 1);
}

TEST(LevelSelect, DraggingFollowsTheFingerAndClampsAtBothEnds) {
    Play p;
    p.to_menu();
    open_select(p);
    drag(p, 240, 300, 100, 500);  // down and sideways from the top: nothing moves
    EXPECT_EQ(view(p).x, 0);
    EXPECT_EQ(view(p).y, 0);
    drag(p, 240, 560, 240, 20);
    EXPECT_EQ(view(p).y, 540);
    for (int i = 0; i < 4; ++i) drag(p, 240, 560, 240, 20);
    EXPECT_EQ(view(p).y, 2140);  // the area's height less the screen's

    // Past the end the view waits until the finger is back where the end was reached.
    p.s->down(240, 300);
    p.s->wait(1);
    struct Step {
        double finger, view;
    };
    for (const Step s :
         {Step{100, 2140}, Step{250, 2140}, Step{300, 2140}, Step{340, 2100}, Step{140, 2140}}) {
        p.s->move(240, s.finger);
        p.s->wait(1);
        EXPECT_EQ(view(p).y, s.view) << s.finger;
    }
    p.s->move(240, 400);
    p.s->wait(1);
    EXPECT_EQ(view(p).y, 2040);
    // The fixed entities keep their screen places at the end of the frame.
    struct Fixed {
        const char* kind;
        double x, y;
    };
    for (const Fixed f : {Fixed{"level_back", 0, 0}, Fixed{"level_top", 0, 275},
                          Fixed{"level_cartel", 240, 320}, Fixed{"level_bot", 240, 640}}) {
        EXPECT_EQ(p.g().first(f.kind)->x, f.x) << f.kind;
        EXPECT_EQ(p.g().first(f.kind)->y, 2040 + f.y) << f.kind;
    }
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(p.g().s.mouse, 1);

    // At the bottom the more-games button is in reach.
    drag(p, 240, 560, 240, 20);
    ASSERT_EQ(view(p).y, 2140);
    p.s->tap(240, 2692 - 2140);
    p.s->wait(10);
    EXPECT_EQ(room(p), "room_pub");
}

TEST(LevelSelect, ACompletedLevelAsksTheReplayQuestionInTheLanguageOfIdioma) {
    const char* codes[] = {"en", "es", "pt", "de", "ru", "zh"};
    for (int lang = 0; lang < 6; ++lang) {
        SCOPED_TRACE(codes[lang]);
        Play p("", 1, codes[lang]);
        p.to_menu();
        Game& g = p.g();
        g.s.idioma = lang;
        g.s.level = 9;
        complete(p, 3, 2, 1);
        g.score = 700;
        open_select(p);
        p.s->log().take();

        p.s->tap(140, 280);
        ASSERT_TRUE(g.dialog().has_value());
        EXPECT_EQ(g.dialog()->type, Dialog::Type::Question);
        EXPECT_EQ(g.dialog()->text, question_text(Question::Replay, lang));
        EXPECT_TRUE(sounded(p.s->log().take()));
        g.answer(false);
        // No: the level select stays as it was, but for the level number.
        EXPECT_EQ(room(p), "room_01_level");
        EXPECT_EQ(g.s.level, 3);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.s.grid.get(2, c), 1);
        EXPECT_EQ(g.s.grid.get(2, Grid::kMisses), 2);
        EXPECT_EQ(count(p, "lvlcompleted"), 1);
        EXPECT_EQ(count(p, "trans2"), 0);
        EXPECT_EQ(g.all("recuadro")[2]->tint, kWhite);
        EXPECT_EQ(g.first("mini03")->layer, 10);
        EXPECT_EQ(g.s.mouse, 1);

        // Yes: the flags and misses of that level cleared, straight to the play screen.
        p.s->wait(1);
        p.s->tap(140, 280);
        ASSERT_TRUE(g.dialog().has_value());
        g.answer(true);
        EXPECT_EQ(room(p), "room_level");
        EXPECT_EQ(g.s.level, 3);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.s.grid.get(2, c), 0);
        EXPECT_EQ(g.s.grid.get(2, Grid::kCount), 5);
        EXPECT_EQ(g.s.grid.get(2, Grid::kMisses), 0);
        EXPECT_EQ(g.s.grid.get(2, Grid::kHints), 1);
        EXPECT_EQ(g.s.nivel[3], 2);
        EXPECT_EQ(g.score, 700);
    }
}

TEST(LevelSelect, OnlyTheFirstTenThumbnailsSoundAndTheyDoSoWithSoundOff) {
    struct Case {
        int level;
        bool sound;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{11, false}, Case{12, false}, Case{50, false}}) {
        SCOPED_TRACE(c.level);
        Play p;
        p.to_menu();
        p.g().s.sonido = 0;
        open_select(p);
        const double x = c.level % 2 ? 140 : 342;
        // Levels 11 and 12 stand 5 px lower than their row: y 702 is on them only there.
        const double y = c.level == 11 || c.level == 12 ? 702 : 192 + 100 * ((c.level - 1) / 2);
        view(p).y = std::clamp(y - 300, 0.0, 2140.0);
        p.s->wait(1);
        p.s->log().take();
        p.s->tap(x, y - view(p).y);
        EXPECT_EQ(sounded(p.s->log().take()), c.sound);
        expect_chosen(p, c.level);
    }
}

TEST(LevelSelect, TheExitArrowRidesOnTheBottomBarAndLeadsToTheMainMenu) {
    Play p("", 1, "es");
    p.to_menu();
    open_select(p);
    for (int i = 0; i < 2; ++i) drag(p, 240, 560, 240, 20);
    // The more-games button bears the art of the device's language.
    EXPECT_EQ(p.g().sprites().at(p.g().first("more_c")->sprite).name, "spr_more_es");
    const Entity* exit = p.g().first("exit_button");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->x, 60);
    EXPECT_EQ(exit->y, view(p).y + 608);
    EXPECT_LT(exit->layer, p.g().first("level_bot")->layer);  // drawn over the bar
    p.s->log().take();
    p.s->tap(60, 608);
    EXPECT_EQ(room(p), "room_00_start");
    EXPECT_FALSE(sounded(p.s->log().take()));
}

TEST(LevelSelect, TheFirstChoiceStandsUntilTheLevelOpens) {
    // After a choice, a tap on either bar and then on another thumbnail within the fade.
    for (const double bar_y : {50.0, 620.0}) {
        SCOPED_TRACE(bar_y);
        Play p;
        p.to_menu();
        open_select(p);
        p.s->tap(140, 180);
        expect_chosen(p, 1);
        p.s->tap(240, bar_y);
        p.s->wait(1);
        p.s->tap(342, 180);
        p.s->wait(1);
        expect_chosen(p, 1);
        p.s->wait(30);
        ASSERT_EQ(room(p), "room_level");
        EXPECT_EQ(p.g().s.level, 1);
    }
}
