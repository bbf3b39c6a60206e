// The statistics screen's drawn values, the photo-credit button and message, credits_button and
// the scrolling credits screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "harness.hpp"
#include "play/play.hpp"
#include "scenarios/menus2_util.hpp"

using nlohmann::json;
using sltest::calls;
using sltest::count;
using sltest::open_screen;
using sltest::Play;

namespace {

struct Text {
    std::string text;
    double x, y;
};

// The text commands of what the screen shows now, in one font.
std::vector<Text> texts(sl::Game& g, const std::string& font) {
    std::vector<Text> out;
    for (const sl::DrawCmd& c : g.render().world) {
        if (c.type != sl::DrawCmd::Type::Text || c.font != font) continue;
        out.push_back({c.text, c.x, c.y});
    }
    return out;
}

using sltest::spot;

}  // namespace

TEST(Stats, DrawsEachValueRightAlignedInWhite) {
    Play p("[GLOBALES]\nmarcador=-54\nup=2\nlose=4\nhint=5\nok=11\nno=1234567\n");
    open_screen(p, "room_status");
    std::vector<sl::DrawCmd> shown;
    for (const sl::DrawCmd& c : p.g().render().world) {
        if (c.type == sl::DrawCmd::Type::Text && c.font == "fnt_stats") shown.push_back(c);
    }
    const std::vector<Text> want = {{"-54", 320, 200}, {"2", 328, 305},  {"4", 328, 345},
                                    {"5", 328, 385},   {"11", 328, 425}, {"1234567", 328, 465}};
    ASSERT_EQ(shown.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(shown[i].text, want[i].text);
        EXPECT_EQ(shown[i].x, want[i].x);
        EXPECT_EQ(shown[i].y, want[i].y);
        EXPECT_EQ(shown[i].font, "fnt_stats");
        EXPECT_EQ(shown[i].align, sl::Align::Right);
        EXPECT_EQ(shown[i].tint, 0xFFFFFFu);
    }
    // The values as they are in memory at each frame.
    p.g().score = 1200;
    p.g().s.up = 3;
    EXPECT_EQ(texts(p.g(), "fnt_stats")[0].text, "1200");
    EXPECT_EQ(texts(p.g(), "fnt_stats")[1].text, "3");
}

TEST(Stats, FirstStartShowsZeros) {
    Play p;
    open_screen(p, "room_status");
    const auto shown = texts(p.g(), "fnt_stats");
    ASSERT_EQ(shown.size(), 6u);
    for (const Text& t : shown) EXPECT_EQ(t.text, "0");
}

TEST(Credits, MessageTextFromTheLevelsCredit) {
    sl::Content c;
    c.credits.resize(2);
    c.credits[1] = {"commons.wikimedia.org", "Jane Roe", "https://commons.wikimedia.org/wiki/File:X.jpg",
                    "CC BY-SA 4.0"};
    EXPECT_EQ(sl::credit_message(c, 2, 0),
              "Level: 2#Web: commons.wikimedia.org #Author: Jane Roe #Url: "
              "https://commons.wikimedia.org/wiki/File:X.jpg");
    // The labels speak the player's language; the fields are the credit's own.
    EXPECT_EQ(sl::credit_message(c, 2, 4),
              "Уровень: 2#Сайт: commons.wikimedia.org #Автор: Jane Roe #Адрес: "
              "https://commons.wikimedia.org/wiki/File:X.jpg");
    // A level without its row yet still gets the message, with empty fields.
    EXPECT_EQ(sl::credit_message(c, 50, 0), "Level: 50#Web:  #Author:  #Url: ");
    for (int n : {0, 51, -1}) EXPECT_EQ(sl::credit_message(c, n, 0), "") << n;
}

TEST(Credits, InfTakesTheTapAndShowsTheCreditTenFramesLater) {
    Play p;
    p.open_level(7);
    p.s->log().take();
    // Over the upper photo's corner: neither a miss nor a find.
    json d = p.run("down 460 20\nwait 1\ndump\n");
    EXPECT_DOUBLE_EQ(sltest::entity(d, "inf")["scale"].get<double>(), 0.9);
    EXPECT_EQ(d["vars"]["click"], 2);
    // Released in the first frame of the wait; shown in the tenth frame after it.
    d = p.run("up\nwait 10\ndump\n");
    EXPECT_TRUE(d["dialog"].is_null());
    EXPECT_EQ(sltest::entity(d, "inf")["scale"], 1);
    EXPECT_EQ(p.g().lives, 3);
    EXPECT_EQ(count(d, "miss_mark"), 0);
    EXPECT_EQ(calls(d["log"]), json::array({{{"what", "sound"}, {"name", "sound_button"}, {"loop", false}}}));
    d = p.run("wait 1\ndump\n");
    ASSERT_TRUE(d["dialog"].is_object());
    EXPECT_EQ(d["dialog"]["type"], "message");
    const sl::Credit none;
    const sl::Credit* cr = sltest::content().credit(7);
    const sl::Credit& k = cr ? *cr : none;
    EXPECT_EQ(d["dialog"]["text"], "Level: 7#Web: " + k.site + " #Author: " + k.author + " #Url: " + k.url);
    d = p.run("answer ok\nwait 1\ndump\n");
    EXPECT_EQ(d["room"], "room_level");
    EXPECT_EQ(p.g().lives, 3);
}

TEST(Credits, InfIsSilentWithSoundOff) {
    Play p("[GLOBALES]\nsonido=0\n");
    p.open_level(1);
    p.s->log().take();
    json d = p.run("tap 460 20\nwait 10\ndump\n");
    EXPECT_EQ(d["dialog"]["type"], "message");
    for (const auto& c : d["log"]) EXPECT_FALSE(c["what"] == "sound" && c["name"] == "sound_button");
}

TEST(Credits, InfDoesNothingAfterAWinOrALoss) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        Play p;
        p.open_level(4);
        p.s->log().take();
        if (win) {
            for (int k = 1; k <= 5; ++k) p.s->tap(spot(4, k)[0], spot(4, k)[1]);
            ASSERT_EQ(p.g().count("found_mark"), 10);
        } else {
            for (int i = 0; i < 3; ++i) p.s->tap(20 + 30 * i, 230);
            ASSERT_EQ(p.g().lives, 0);
        }
        p.s->wait(5);
        const int click = p.g().s.click;
        json d = p.run("down 460 20\nwait 1\ndump\n");
        EXPECT_EQ(sltest::entity(d, "inf")["scale"], 1);
        EXPECT_EQ(d["vars"]["click"], click);
        d = p.run("up\nwait 12\ndump\n");
        EXPECT_TRUE(d["dialog"].is_null() || d["dialog"]["text"].get<std::string>().rfind("Level: ", 0) != 0);
        for (const auto& c : d["log"]) {
            EXPECT_FALSE(c["what"] == "sound" && c["name"] == "sound_button");
        }
    }
}

TEST(Credits, CreditsButtonOpensTheCreditsScreenTenFramesAfterTheRelease) {
    Play p;
    p.to_menu();
    if (p.g().count("credits_button") == 0) p.g().create("credits_button", 420, 590);
    const sl::Entity* b = p.g().first("credits_button");
    const std::string at =
        std::to_string(static_cast<int>(b->x)) + " " + std::to_string(static_cast<int>(b->y));
    p.s->log().take();
    json d = p.run("down " + at + "\nwait 1\ndump\n");
    EXPECT_DOUBLE_EQ(sltest::entity(d, "credits_button")["scale"].get<double>(), 0.9);
    d = p.run("up\nwait 10\ndump\n");
    EXPECT_EQ(d["room"], "room_00_start");
    EXPECT_EQ(sltest::entity(d, "credits_button")["scale"], 1);
    EXPECT_EQ(calls(d["log"]), json::array({{{"what", "sound"}, {"name", "sound_button"}, {"loop", false}}}));
    d = p.run("wait 1\ndump\n");
    EXPECT_EQ(d["room"], "room_credits");
}

TEST(Credits, ScreenListsEveryLevelAndScrollsByDragging) {
    Play p;
    open_screen(p, "room_credits");
    sl::Game& g = p.g();
    const auto lines = texts(g, "fnt_small");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "Photographs");
    // Scrolled to the end, the last level and the font and sound credits are drawn.
    p.run("down 240 600\nwait 1\nmove 240 -5000\nwait 1\nup\nwait 1\n");
    const double end = g.views.main().region.y;
    EXPECT_GT(end, 0);
    bool level50 = false, font = false, sounds = false;
    for (const Text& t : texts(g, "fnt_small")) {
        level50 |= t.text.rfind("Level 50:", 0) == 0;
        font |= t.text == "Noto Sans CJK SC — SIL Open Font License 1.1";
        sounds |= t.text == "Sounds — made for this game";
        // Inside the background's panel (x 36-444, y 160-604 of the screen), under no button.
        EXPECT_GE(t.x, 36);
        EXPECT_GE(t.y, end + 160);
        EXPECT_LE(t.y + 22, end + 604);
    }
    EXPECT_TRUE(level50);
    EXPECT_TRUE(font);
    EXPECT_TRUE(sounds);
    // The exit button stays at the top left of the view.
    const sl::Entity* exit = g.first("exit_button");
    EXPECT_EQ(exit->x, 40);
    EXPECT_EQ(exit->y, end + 40);
    // A drag follows the pointer, and stops at the top.
    p.run("down 240 100\nwait 1\nmove 240 400\nwait 1\n");
    EXPECT_EQ(g.views.main().region.y, end - 300);
    p.run("move 240 9000\nwait 1\nup\nwait 1\n");
    EXPECT_EQ(g.views.main().region.y, 0);
    EXPECT_EQ(exit->y, 40);
    // Scrolled, the exit button still answers where it is shown.
    p.run("down 240 600\nwait 1\nmove 240 300\nwait 1\nup\nwait 1\n");
    ASSERT_EQ(g.views.main().region.y, 300);
    json d = p.run("tap 40 40\ndump\n");
    EXPECT_EQ(d["room"], "room_00_start");
    EXPECT_EQ(g.views.main().region.y, 0);  // the menu's view is not scrolled
}

// The credits name each photo's licence as a reader knows it, in the player's language where it
// has words, never by its SPDX code.
TEST(Credits, ScreenNamesLicencesAsReadersKnowThem) {
    struct Case {
        const char* lang;
        std::vector<std::string> named;  // line endings the list must hold
    };
    const Case cases[] = {
        {"en",
         {"— CC BY-SA 4.0", "— CC BY 2.0", "— CC0 1.0", "— public domain", "— GNU GPL 2.0 or later",
          "— GNU LGPL 3.0", "— GPL 2.0+ & FDL 1.3"}},
        {"ru", {"— CC BY 4.0", "— общественное достояние", "— GNU GPL 2.0 или новее"}},
    };
    std::set<std::string> codes;
    for (const sl::Credit& c : sltest::content().credits) {
        if (!c.licence.empty()) codes.insert(c.licence);
    }
    ASSERT_TRUE(codes.count("LicenseRef-PublicDomain"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lang);
        Play p("", 1, k.lang);
        open_screen(p, "room_credits");
        std::vector<std::string> lines;
        for (double top = 0; top <= p.g().screen().height; top += 300) {
            p.g().views.main().region.y = std::min(top, p.g().screen().height - sl::kScreenH);
            for (const Text& t : texts(p.g(), "fnt_small")) lines.push_back(t.text);
        }
        for (const std::string& end : k.named) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0;
            })) << end;
        }
        for (const std::string& l : lines) {
            for (const std::string& code : codes) EXPECT_EQ(l.find(code), std::string::npos) << l;
        }
    }
}
