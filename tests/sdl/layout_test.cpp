// Pure parts of the window backend: line wrapping of dialog texts, the dialog's buttons, the
// letterbox mapping and the device language.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/device.hpp"
#include "engine/frame_clock.hpp"
#include "ui/screen_fit.hpp"
#include "ui/text_layout.hpp"

using namespace sl;

namespace {

// Every character (code point) is 10 pixels wide.
double ten_per_char(std::string_view s) {
    double n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 10;
}

using Lines = std::vector<std::string>;

TEST(WrapText, BreaksAtHashesWordsAndCjkCharacters) {
    struct Case {
        const char* text;
        double width;
        Lines want;
    } cases[] = {
        {"Exit Game?", 200, {"Exit Game?"}},
        {"Level: 3#Web: x", 200, {"Level: 3", "Web: x"}},
        {"a##b", 200, {"a", "", "b"}},
        {"one two three four", 90, {"one two", "three", "four"}},
        {"one  two", 30, {"one", "two"}},                // blanks never start or end a line
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},  // a word wider than a line is cut
        {"您确定要重新启动？所有", 40, {"您确定要", "重新启", "动？所有"}},  // no line starts with ？
        {"级别完成。你想", 30, {"级别完", "成。你", "想"}},
        {"Да Нет", 30, {"Да", "Нет"}},
        // Marked Chinese breaks only at its marks, which are not drawn: 得分 stays whole.
        {"不会\u200B改变\u200B得分。", 50, {"不会改变", "得分。"}},
        {"不会\u200B改变\u200B得分。", 30, {"不会", "改变", "得分。"}},
        {"要\u200B再\u200B玩 Google Play", 60, {"要再玩", "Google", "Play"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, c.width, ten_per_char), c.want) << c.text;
}

TEST(WrapText, NoLineIsWiderThanTheLimitUnlessOneCharacterIs) {
    const std::string t = "Помогите нам делать обзор этой игры на Google Play. Можете ли вы оценить игру?";
    for (double w : {40.0, 120.0, 360.0}) {
        for (const std::string& l : wrap_text(t, w, ten_per_char)) EXPECT_LE(ten_per_char(l), w) << l;
    }
}

TEST(DialogLayout, QuestionHasYesAndNoMessageHasOk) {
    const Dialog q{Dialog::Type::Question, "Exit Game?"};
    const DialogLayout l = layout_dialog(q, 4, ten_per_char, 28);
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_EQ(l.buttons[0].label, "Да");
    EXPECT_TRUE(l.buttons[0].yes);
    EXPECT_EQ(l.buttons[1].label, "Нет");
    EXPECT_FALSE(l.buttons[1].yes);
    // Buttons inside the panel, side by side, hit-tested by their boxes.
    for (const auto& b : l.buttons) {
        EXPECT_GE(b.box.x, l.panel.x);
        EXPECT_LE(b.box.x + b.box.w, l.panel.x + l.panel.w);
        EXPECT_LE(b.box.y + b.box.h, l.panel.y + l.panel.h);
        EXPECT_EQ(l.button_at(b.box.x + 5, b.box.y + 5), &b);
    }
    EXPECT_EQ(l.button_at(l.panel.x + 2, l.panel.y + 2), nullptr);

    const DialogLayout m = layout_dialog({Dialog::Type::Message, "a#b#c"}, 99, ten_per_char, 28);
    ASSERT_EQ(m.buttons.size(), 1u);
    EXPECT_EQ(m.buttons[0].label, "OK");  // an unknown language reads English
    ASSERT_EQ(m.lines.size(), 3u);
    EXPECT_LT(m.lines[2].y + 28, m.buttons[0].box.y);  // text above the button
}

TEST(DialogLayout, AVeryLongTextStaysOnTheScreen) {
    const std::string text(5000, 'x');
    const DialogLayout l = layout_dialog({Dialog::Type::Question, text}, 0, ten_per_char, 28);
    EXPECT_GE(l.panel.y, 0);
    EXPECT_LE(l.panel.y + l.panel.h, kScreenH);
}

TEST(Fit, LetterboxesAndMapsBothWays) {
    struct Case {
        int w, h;
        double scale, ox, oy;
    } cases[] = {
        {480, 640, 1, 0, 0},    {960, 1280, 2, 0, 0}, {1000, 640, 1, 260, 0},  // bars left and right
        {480, 1000, 1, 0, 180},                                                // bars above and below
        {240, 320, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        const Fit f = fit_screen(c.w, c.h);
        EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.ox, c.ox);
        EXPECT_DOUBLE_EQ(f.oy, c.oy);
        EXPECT_DOUBLE_EQ(f.logical_x(f.out_x(123)), 123);
        EXPECT_DOUBLE_EQ(f.logical_y(f.out_y(456)), 456);
    }
    const Fit f = fit_screen(1000, 640);
    EXPECT_LT(f.logical_x(100), 0);  // a point on a bar lies off the screen
}

// Phones, a desktop window and a landscape phone: where the game, the banner's band and the hint go.
TEST(Fit, DisplayLayoutKeepsTheGameWholeAndUsesSpareHeightForTheBanner) {
    struct Case {
        int w, h, banner_h;
        bool banner;
        double scale, oy;
        bool band, hint;
        int banner_w = 0;
        bool side = false;  // the banner beside the game
    } cases[] = {
        // 390 x 844 at 3x: full width, centred above a band of 150 pixels kept for the banner.
        {1170, 2532, 150, true, 1170 / 480.0, (2532 - 150 - 1560) / 2.0, true, false},
        {1170, 2532, 150, false, 1170 / 480.0, (2532 - 150 - 1560) / 2.0, true, false},
        // 360 x 640: the spare height holds the banner too.
        {360, 640, 50, false, 0.75, 55, true, false},
        {360, 640, 50, true, 0.75, 55, true, false},
        // 480 x 640: no spare height; the game shrinks only while the banner shows.
        {480, 640, 50, false, 1, 0, false, false},
        {480, 640, 50, true, 590 / 640.0, 0, false, false},
        // The desktop window at scale 1 and 2: the screen, and the banner's strip below.
        {480, 690, 50, true, 1, 0, true, false},
        {960, 1380, 100, false, 2, 0, true, false},
        // 844 x 390 landscape: the game and the hint on its right, side by side with equal gaps.
        {844, 390, 50, false, 390 / 640.0, 0, false, true},
        {844, 390, 50, true, 340 / 640.0, 0, false, true},
        // ... where the room on the game's right holds the banner, it stands there under the
        // hint, shown or not, and the game keeps its size (the desktop, the phone at 3x).
        {844, 390, 50, true, 390 / 640.0, 0, false, true, 320, true},
        {844, 390, 50, false, 390 / 640.0, 0, false, true, 320, true},
        {2532, 1170, 150, true, 1170 / 640.0, 0, false, true, 960, true},
        // A bar too narrow for it: the game shrinks while it shows.
        {800, 640, 50, true, 590 / 640.0, 0, false, true, 320, false},
        // A wide desktop window: the same; a little wide: centred, the hint in the right bar;
        // wider than tall by less: no room for the hint.
        {1280, 720, 50, false, 720 / 640.0, 0, false, true},
        {800, 640, 50, false, 1, 0, false, true},
        {700, 640, 50, false, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.banner ? " banner" : ""));
        const DisplayLayout l = fit_display(c.w, c.h, c.banner_h, c.banner, c.banner_w);
        EXPECT_DOUBLE_EQ(l.fit.scale, c.scale);
        EXPECT_NEAR(l.fit.oy, c.oy, 1e-9);
        const double game_w = kScreenW * c.scale, spare = c.w - game_w;
        const bool pair = c.hint && spare >= game_w;  // a narrow strip: game and hint side by side
        EXPECT_NEAR(l.fit.ox, pair ? spare / 6 : spare / 2, 1e-9);
        EXPECT_EQ(l.banner_band, c.band);
        EXPECT_EQ(l.hint, c.hint);
        EXPECT_EQ(l.banner_side, c.side);
        // The game never lies under the banner.
        if (c.side) {
            EXPECT_GE(l.banner_x, l.fit.ox + game_w);
            EXPECT_LE(l.banner_x + c.banner_w, c.w);
            EXPECT_DOUBLE_EQ(l.banner_y, c.h - c.banner_h);
            EXPECT_NEAR(l.banner_x + c.banner_w / 2.0, l.hint_x + l.hint_w / 2, 1e-9);
            // Drawn there from the game's anchor on the bottom edge; one moved elsewhere stays.
            double x = (c.w - c.banner_w) / 2.0, y = c.h - c.banner_h, x2 = 10, y2 = 10;
            place_banner(l, x, y, c.banner_h);
            place_banner(l, x2, y2, c.banner_h);
            EXPECT_EQ(x, l.banner_x);
            EXPECT_EQ(y, l.banner_y);
            EXPECT_EQ(x2 + y2, 20);
        } else if (c.banner || c.band) {
            EXPECT_LE(l.fit.oy + kScreenH * l.fit.scale, c.h - c.banner_h + 1e-9);
        }
        if (l.hint) {
            // Edge, game, gap, hint, edge: the three gaps are equal (none beside the hint where
            // it fills the bar), and the hint is level with the game's middle.
            const double left = l.fit.ox, between = l.hint_x - (l.fit.ox + game_w),
                         right = c.w - (l.hint_x + l.hint_w);
            EXPECT_GT(left, 0);
            EXPECT_NEAR(between, pair ? left : 0, 1e-9);
            EXPECT_NEAR(right, pair ? left : 0, 1e-9);
            // Level with the game's middle, or above the banner beside it.
            const double middle = l.fit.oy + kScreenH * l.fit.scale / 2;
            EXPECT_NEAR(l.hint_y, c.side ? std::min(middle, l.banner_y / 2) : middle, 1e-9);
        }
    }
}

// The surround art's copies and the game cover the output once each, and wherever two meet they
// show the same point of the art (each copy mirrored against its neighbours): no seam.
TEST(Fit, SurroundCopiesCoverTheOutputAndMeetWithoutASeam) {
    struct Case {
        int w, h, banner_h;
    } cases[] = {{390, 844, 50}, {360, 640, 50}, {480, 690, 50},
                 {844, 390, 50}, {2000, 300, 0}, {480, 640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Fit f = fit_display(c.w, c.h, c.banner_h, false).fit;
        const std::vector<SurroundTile> tiles = surround_tiles(f);
        // The art's point (in fractions) under an output point, and how many pieces hold it.
        auto art_at = [&](double x, double y, int& holders) {
            holders = 0;
            double u = -1, v = -1;
            const double gx = f.logical_x(x) / kScreenW, gy = f.logical_y(y) / kScreenH;
            if (gx >= 0 && gx < 1 && gy >= 0 && gy < 1) {
                ++holders;
                u = gx;
                v = gy;
            }
            for (const SurroundTile& t : tiles) {
                if (x < t.x || x >= t.x + t.w || y < t.y || y >= t.y + t.h) continue;
                ++holders;
                const double a = t.u0 + (t.u1 - t.u0) * (t.flip_x ? t.x + t.w - x : x - t.x) / t.w;
                const double b = t.v0 + (t.v1 - t.v0) * (t.flip_y ? t.y + t.h - y : y - t.y) / t.h;
                u = a;
                v = b;
            }
            return std::pair<double, double>(u, v);
        };
        int bad = 0;
        for (double y = 0.5; y < c.h; y += 7) {
            for (double x = 0.5; x < c.w; x += 7) {
                int n = 0;
                art_at(x, y, n);
                bad += n != 1;
            }
        }
        EXPECT_EQ(bad, 0) << "points held by no piece or by two";
        // Across every edge of the game and of each copy, the art runs on.
        std::vector<double> xs = {f.ox, f.ox + kScreenW * f.scale}, ys = {f.oy, f.oy + kScreenH * f.scale};
        for (const SurroundTile& t : tiles) {
            xs.insert(xs.end(), {t.x, t.x + t.w});
            ys.insert(ys.end(), {t.y, t.y + t.h});
        }
        const double e = 1e-6;
        for (double x : xs) {
            if (x <= e || x >= c.w - e) continue;
            for (double y = 3.5; y < c.h; y += 11) {
                int n1 = 0, n2 = 0;
                const auto a = art_at(x - e, y, n1), b = art_at(x + e, y, n2);
                EXPECT_NEAR(a.first, b.first, 1e-4) << "x " << x << " y " << y;
                EXPECT_NEAR(a.second, b.second, 1e-4) << "x " << x << " y " << y;
            }
        }
        for (double y : ys) {
            if (y <= e || y >= c.h - e) continue;
            for (double x = 3.5; x < c.w; x += 11) {
                int n1 = 0, n2 = 0;
                const auto a = art_at(x, y - e, n1), b = art_at(x, y + e, n2);
                EXPECT_NEAR(a.first, b.first, 1e-4) << "x " << x << " y " << y;
                EXPECT_NEAR(a.second, b.second, 1e-4) << "x " << x << " y " << y;
            }
        }
    }
}

TEST(Fit, WindowStartsWithinTheUsableDisplay) {
    struct Case {
        int scale, usable_w, usable_h, w, h;
    } cases[] = {
        {1, 1920, 1050, 480, 690},  {2, 1920, 2100, 960, 1380},
        {2, 1280, 1024, 0, 0},  // would be 960 x 1380: clamped to the usable height
        {0, 1920, 1600, 960, 1380}, {0, 1920, 1050, 480, 690},
        {0, 400, 500, 0, 0},  // smaller than the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.usable_w) + "x" +
                     std::to_string(c.usable_h));
        const WindowSize s = window_size_for(c.scale, c.usable_w, c.usable_h);
        EXPECT_LE(s.w, c.usable_w);
        EXPECT_LE(s.h, c.usable_h * 0.92 + 1);
        EXPECT_NEAR(static_cast<double>(s.w) / s.h, 480.0 / 690.0, 0.01);
        if (c.w) {
            EXPECT_EQ(s.w, c.w);
            EXPECT_EQ(s.h, c.h);
        }
    }
}

TEST(FrameClock, SixtyStepsASecondWhateverTheDisplayRate) {
    struct Case {
        double hz;
        int frames;
        int want_steps;
    } cases[] = {{60, 60, 60}, {120, 120, 60}, {144, 144, 60}, {30, 30, 60}, {50, 100, 120}};
    for (const Case& c : cases) {
        FrameClock clock;
        int steps = 0, most = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int n = clock.advance(1.0 / c.hz);
            steps += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(steps, c.want_steps, 1) << c.hz << " Hz";
        EXPECT_LE(most, 60 / c.hz + 1.5) << c.hz << " Hz: steps bunch up";
    }
}

TEST(FrameClock, ALongPauseRunsAFewStepsNotAllOfThem) {
    FrameClock clock;
    EXPECT_EQ(clock.advance(3.0), FrameClock::kMaxSteps);
    EXPECT_EQ(clock.advance(0), 0);   // the rest of the pause is dropped, not owed
    EXPECT_EQ(clock.advance(-1), 0);  // a clock going back runs nothing
    clock.advance(FrameClock::kStep * 0.9);
    clock.drop();
    EXPECT_EQ(clock.advance(FrameClock::kStep * 0.5), 0);
}

TEST(Device, LanguagePartOfALocale) {
    struct Case {
        const char* locale;
        const char* want;
    } cases[] = {{"es_ES", "es"}, {"es-ES", "es"}, {"pt_BR.UTF-8", "pt"}, {"ZH", "zh"}, {"en", "en"},
                 {"", ""},        {"C", ""},       {"../x", ""}};
    for (const Case& c : cases) EXPECT_EQ(language_part(c.locale), c.want) << c.locale;
    EXPECT_EQ(SdlDevice("ru").language(), "ru");  // --lang wins
}

}  // namespace
