// The advertising schedule: requests, interstitials at level ends, the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "promo_fixture.hpp"

using namespace sl;
using namespace sltest;

// Plays stretches of the game through a Promo and checks when interstitials are requested and
// shown, when the banner comes and goes, and what the win panel says. The counters inter5, addload
// and addload2 carry the ad schedule from one level start to the next, and a level end shows an ad
// only with inter5 at 20 or more and a status of exactly "Ready". calls() hands over what was
// logged since it was last asked, so a bare call before a step empties the log and the next check
// sees that step alone.
TEST(AdsSchedule, ExampleLaunchStartToEnd) {
    Promo p;
    p.run("ad Not Ready\n");
    // The request loop beside the levels changes no counter; without it, every request logged
    // here is the level controller's.
    p.G().destroy(*p.G().first("load_inter"));
    p.to_menu();
    // The numbers after the label are inter5, addload and addload2. A launch begins with inter5 at
    // 20 and a level start adds 5, so the very first level end can already show an ad.
    p.expect_counters("game start", 20, 0, 0);
    p.calls("ad");

    p.play_from_menu();
    p.expect_counters("level 1 starts", 25, 1, 0);
    EXPECT_EQ(p.G().s.banner, 1);
    p.run("ad Ready\n");
    p.win_taps();
    // until() gives a negative number if the condition never comes true, so a missing win panel
    // ends the test here instead of letting later checks run on the wrong screen.
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request", "show"}));
    p.expect_counters("level 1 won, after the show", 0, 0, 0);

    p.panel("next");
    p.expect_counters("level 2 starts", 5, 0, 0);
    p.lose_taps();  // still "Ready": not consulted below 20
    ASSERT_GE(p.until([&] { return p.G().count("youlose") == 1; }), 0);
    // A lost level leaves the counters alone. Starts move inter5 on, a retry like any other: 5
    // here, 10 at the retry, 15 at level 3.
    p.expect_counters("level 2 lost", 5, 0, 0);
    p.panel("retry");
    p.expect_counters("level 2 retried", 10, 0, 0);
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    p.panel("next");
    p.expect_counters("level 3 starts", 15, 0, 0);
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_TRUE(p.calls("ad").empty());  // plain paths, no request

    p.run("ad Not Ready\n");
    p.panel("next");
    // Back at 20 the start asks for an ad and sets addload to 1. While it stays 1, later starts do
    // not ask again unless the request is renewed.
    p.expect_counters("level 4 starts", 20, 1, 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request"}));
    struct Row {
        const char* moment;
        int inter5, addload, addload2;
    };
    // With addload at 1, a start that finds "Not Ready" adds 1 to addload2; the third such start
    // sends a new request and puts it back to 0. The wins in between show nothing, so no reset
    // happens and inter5 climbs on to 35.
    for (const Row& r : {Row{"level 5 starts", 25, 1, 1}, Row{"level 6 starts", 30, 1, 2},
                         Row{"level 7 starts (renewed)", 35, 1, 0}}) {
        p.win_taps();
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        p.panel("next");
        p.expect_counters(r.moment, r.inter5, r.addload, r.addload2);
    }
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request"}));  // only the renewal at level 7
    p.run("ad Ready\n");
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"show"}));
    p.expect_counters("level 7 won, after the show", 0, 0, 0);
}

// The panel follows 18 frames after a show, won or lost (84 to 102, 60 to 78). The path with a
// show is 6 frames longer than the plain one: 102 against 96, and 78 against 72.
TEST(AdsSchedule, LevelEndDelaysInFrames) {
    struct Case {
        bool win;
        const char* status;
        int show;   // frames from the end to the show, -1 none
        int panel;  // frames from the end to the panel
    };
    // "ready" and "Ready " must take the plain path: the status is compared whole, letter case and
    // trailing space included.
    for (const Case& c :
         {Case{true, "Ready", 84, 102}, Case{true, "Not Ready", -1, 96}, Case{true, "ready", -1, 96},
          Case{false, "Ready", 60, 78}, Case{false, "Not Ready", -1, 72}, Case{false, "Ready ", -1, 72}}) {
        SCOPED_TRACE(std::string(c.win ? "won, " : "lost, ") + "'" + c.status + "'");
        Promo p;
        p.play_from_menu();
        // Set only once the level is running, so the start is the same in all cases and leaves
        // inter5 at 25 and addload at 1, the values the plain path is checked against below.
        p.s->ads().forced_status = c.status;
        const char* interim = c.win ? "win_first" : "lose_first";
        const char* final_panel = c.win ? "win_c" : "youlose";
        if (c.win) {
            p.win_taps();
        } else {
            p.lose_taps();
        }
        ASSERT_EQ(p.G().count(interim), 1);
        // The interim panel is already there when the tap helper returns, so this frame is the
        // zero from which both delays are counted.
        const auto end = static_cast<int>(p.G().frame());
        p.calls("ad");
        ASSERT_GE(p.until([&] { return p.G().count(final_panel) == 1; }), 0);
        EXPECT_EQ(static_cast<int>(p.G().frame()) - end, c.panel);
        const auto shows = p.calls("ad");
        if (c.show < 0) {
            EXPECT_TRUE(shows.empty());
            EXPECT_EQ(p.G().s.inter5, 25);  // a plain path leaves every counter
            EXPECT_EQ(p.G().s.addload, 1);
        } else {
            // Exactly one show, and this must stop the case on failure because the next lines
            // index shows[0].
            ASSERT_EQ(shows.size(), 1u);
            EXPECT_EQ(shows[0]["call"], "show");
            EXPECT_EQ(shows[0]["frame"].get<int>() - end, c.show);
            EXPECT_EQ(p.G().s.inter5, 0);
        }
    }
}

TEST(AdsSchedule, AfterAShowTheFourthStartOpensThePathAgain) {
    Promo p;
    p.run("ad Ready\n");
    p.play_from_menu();
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_EQ(p.G().s.inter5, 0);
    // Three starts bring inter5 to 5, 10 and 15. The status is "Ready" all along, so it is the
    // counter alone that keeps the interstitial back.
    for (int start = 1; start <= 3; ++start) {  // replays and retries count like new levels
        p.G().restart_screen();
        p.s->wait(1);
        EXPECT_FALSE(ads_interstitial_ready(p.G())) << start;
    }
    p.G().restart_screen();
    p.s->wait(1);
    EXPECT_EQ(p.G().s.inter5, 20);
    // Drops whatever the four starts logged, so the final check sees only what the win does.
    p.calls("ad");
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"show"}));
}

TEST(AdsSchedule, StaleRequestRenewedOnlyByNotReady) {
    // Three starts that find the request "Not Ready" renew it at the third; any other text never.
    for (const char* status : {"Not Ready", "Loading"}) {
        SCOPED_TRACE(status);
        Promo p;
        p.to_menu();
        p.s->ads().forced_status = status;
        p.calls("ad");
        // One addload2 value per start. The first start sends the request and leaves 0, the next
        // two count 1 and 2, and the fourth renews and returns to 0: two requests in all, against
        // one for "Loading".
        std::vector<int> addload2;
        for (int start = 1; start <= 4; ++start) {
            p.G().go_to("room_level");
            p.s->wait(1);
            addload2.push_back(p.G().s.addload2);
        }
        const bool counts = std::string(status) == "Not Ready";
        EXPECT_EQ(addload2, counts ? (std::vector<int>{0, 1, 2, 0}) : (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(p.calls("ad").size(), counts ? 2u : 1u);
        EXPECT_EQ(p.G().s.addload, 1);
    }
}

// At 60 frames a second ten seconds are 600 frames, which gives requests at 1, 601 and 1201. The
// wait of 1800 stops one frame short of the fourth check.
TEST(AdsSchedule, RequestLoopEveryTenSecondsAcrossScreensUntilReady) {
    Promo p;
    p.run("ad Not Ready\n");
    p.s->wait(1800);  // started on the splash, it lives on in the main menu
    EXPECT_EQ(p.room(), "room_00_start");
    std::vector<int> frames;
    for (const json& c : p.calls("ad")) {
        if (c["call"] == "request") frames.push_back(c["frame"].get<int>());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 601, 1201}));
    EXPECT_EQ(p.G().count("load_inter"), 1);
    p.run("ad Ready\n");
    p.s->wait(1);  // frame 1801: the check finds it ready and the loop ends
    EXPECT_EQ(p.G().count("load_inter") + p.G().count("load_inter2"), 0);
    // More than two full periods, so a loop that had survived would have logged something.
    p.s->wait(1300);
    EXPECT_TRUE(p.calls("ad").empty());
}

// The check due at frame 601 is held back, not skipped: the request comes in the first frame after
// inter reaches 18, at 1901, which is no multiple of the period after frame 1.
TEST(AdsSchedule, RequestLoopWaitsWhileInterIsBelow18) {
    Promo p;
    p.run("ad Not Ready\n");
    p.s->wait(600);
    p.calls("ad");
    p.G().s.inter = 17;
    p.s->wait(1300);
    EXPECT_TRUE(p.calls("ad").empty());
    p.G().s.inter = 18;
    p.s->wait(1);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request"}));
}

TEST(AdsSchedule, InitialisedOnceBeforeAnyRequest) {
    Promo p;
    p.s->wait(1);
    const auto log = p.calls("ad");
    // Both calls fall in the first frame, and their order matters: the unit is set up by init
    // before anything is requested.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["call"], "init");
    EXPECT_EQ(log[0]["unit"], promo_settings(p.G().content).interstitial_unit);
    EXPECT_EQ(log[1]["call"], "request");
    p.to_menu();
    p.play_from_menu();
    // Changing screens must not initialise again, whatever else it logs.
    for (const json& c : p.calls("ad")) EXPECT_NE(c["call"], "init");
}

TEST(AdsSchedule, BannerAtTheBottomCentreUntilTheMainMenu) {
    Promo p;
    p.run("display 1080 1920\n");
    p.play_from_menu();
    const auto b = p.calls("banner");
    ASSERT_EQ(b.size(), 3u);  // the main menu's removal, then the play screen's add and move
    EXPECT_EQ(b[0]["call"], "remove");
    EXPECT_EQ(b[1]["call"], "add");
    EXPECT_EQ(b[1]["unit"], promo_settings(p.G().content).banner_unit);
    EXPECT_EQ(b[1]["size"], 6);
    EXPECT_EQ(b[2]["call"], "move");
    // Centred and flush with the bottom edge on a 1080 by 1920 display: 540 - 160 = 380 across and
    // 1920 - 50 = 1870 down.
    EXPECT_EQ(b[2]["x"], 1080 / 2 - 320 / 2);
    EXPECT_EQ(b[2]["y"], 1920 - 50);
    // The log tells what the game asked for; the house ads' screen tells what is really up. Both
    // are checked because they can differ.
    const HouseAds::Screen shown = p.s->house_ads().screen();
    EXPECT_TRUE(shown.banner);
    EXPECT_EQ(shown.banner_x, 380);
    EXPECT_EQ(shown.banner_y, 1870);
    EXPECT_EQ(shown.banner_w, 320);
    EXPECT_EQ(shown.banner_h, 50);

    // Replaying the play screen keeps it where it is.
    p.G().restart_screen();
    p.s->wait(1);
    EXPECT_TRUE(p.calls("banner").empty());

    // The promotion screen leaves it; the main menu removes it.
    p.G().go_to("room_pub");
    p.s->wait(1);
    EXPECT_TRUE(p.s->house_ads().screen().banner);
    p.G().go_to("room_00_start");
    p.s->wait(1);
    EXPECT_EQ(Promo::names(p.calls("banner")), (Strings{"remove"}));
    EXPECT_EQ(p.G().s.banner, 0);
    EXPECT_FALSE(p.s->house_ads().screen().banner);

    // The next start adds it again.
    p.play_from_menu();
    EXPECT_EQ(Promo::names(p.calls("banner")), (Strings{"add", "move"}));
}

TEST(AdsSchedule, TheLevelSelectRemovesTheBanner) {
    Promo p;
    // Without this kind the level select could not take the banner down, so the test stops here
    // with a clear message.
    ASSERT_NE(p.G().kinds().find("pantallas1"), kNoKind) << "the level select's builder";
    p.play_from_menu();
    p.calls("banner");
    p.G().go_to("room_01_level");
    p.s->wait(1);
    EXPECT_EQ(Promo::names(p.calls("banner")), (Strings{"remove"}));
    EXPECT_EQ(p.G().s.banner, 0);
    EXPECT_FALSE(p.s->house_ads().screen().banner);
}

TEST(AdsSchedule, WinWithTheMagnifierOnClearsBannerWithoutRemovingIt) {
    Promo p;
    p.run("ad Not Ready\n");
    p.play_from_menu();
    // Stands for the magnifier being on when the level is won.
    p.G().s.back = 1;
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    // The flag and the screen part here: s.banner says 0 while the banner is still up. The next
    // play screen goes by the flag and sends add and move again, where a replay with the flag at 1
    // sends nothing.
    EXPECT_EQ(p.G().s.banner, 0);
    EXPECT_EQ(p.G().s.back, 0);
    EXPECT_TRUE(p.s->house_ads().screen().banner);
    p.calls("banner");
    p.panel("next");
    EXPECT_EQ(Promo::names(p.calls("banner")), (Strings{"add", "move"}));
}

TEST(AdsSchedule, HouseAdsLoadsShowsACardAndLoadsAgain) {
    // No forced status: our own service answers, on the frame clock.
    Promo p;
    p.s->ads().forced_status.reset();
    p.play_from_menu();
    p.s->wait(60);
    EXPECT_EQ(p.s->ads().status(), "Ready");  // requested on the splash, loaded 3 s later
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    const HouseAds::Screen shown = p.s->house_ads().screen();
    EXPECT_TRUE(shown.card);
    EXPECT_EQ(shown.card_game, 1);
    // The show used up the loaded ad, so the status falls back until the next load is done.
    EXPECT_EQ(p.s->ads().status(), "Not Ready");
    p.s->house_ads().close();
    EXPECT_FALSE(p.s->house_ads().screen().card);
}

// The win panel says the level is complete and shows the points this level brought, not the total.
TEST(WinPanel, SaysTheLevelIsCompleteWithItsPoints) {
    Promo p;
    p.run("ad Not Ready\n");
    p.to_menu();
    p.play_from_menu();
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        // Taken before each win, so the difference is this level's points alone. The second round
        // is the one that tells them from the total, as the score no longer starts from the first
        // level's value.
        const int before = p.G().score;
        p.win_taps();
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        p.run("wait 300\n");  // the win's points have counted up
        const int points = p.G().score - before;
        EXPECT_GT(points, 0);
        bool complete = false, shown = false;
        for (const DrawCmd& c : p.G().render().world) {
            // The flags gather over all draw commands, since the two texts are separate commands
            // and may come in any order.
            complete |= c.type == DrawCmd::Type::Text && c.text == "Level complete!";
            shown |= c.type == DrawCmd::Type::Text && c.text == "Points: " + std::to_string(points);
        }
        EXPECT_TRUE(complete);
        EXPECT_TRUE(shown);
        p.panel("next");
    }
}
