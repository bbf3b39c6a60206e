// Advertising schedule, rating prompt, outbound links and the promotion screen, played through
// the headless runner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"

using namespace sl;
using nlohmann::json;
using sltest::Play;

namespace {

const std::string kStore = "https://play.google.com/store/apps/details?id=";

struct Promo : Play {
    Game& G() { return g(); }
    std::string room() { return g().screen().name; }

    // Runs single frames until `done` holds; the number of frames run (-1: not within max).
    int until(const std::function<bool()>& done, int max = 2000) {
        for (int n = 0; n <= max; ++n) {
            if (done()) return n;
            if (s->wait(1) == 0) break;  // a dialog is open
        }
        return done() ? 0 : -1;
    }

    // Main menu, then the play button, up to the first frame of the play screen.
    void play_from_menu() {
        if (room() != "room_00_start") to_menu();
        s->tap(240, 300);
        ASSERT_GE(until([&] { return room() == "room_level"; }, 30), 0);
    }
    // A panel button (next, retry, menu), up to the new screen.
    void panel(const char* button) {
        run(std::string("tap @") + button + "\nwait 10\n");
        ASSERT_EQ(g().count("win_c") + g().count("youlose"), 0);
    }

    // Finds the five differences; returns in the frame after the fifth release.
    void win_taps() {
        const LevelRow* row = g().content.level(g().s.level);
        ASSERT_TRUE(row);
        for (auto [x, y] : row->spots) s->tap(x, y);
    }
    // Three misses on the upper photo, far from every difference.
    void lose_taps() {
        const LevelRow* row = g().content.level(g().s.level);
        ASSERT_TRUE(row);
        double best = -1, bx = 0, by = 0;
        for (int x = 20; x <= 460; x += 20) {
            for (int y = 20; y <= 230; y += 10) {
                double d = 1e9;
                for (auto [sx, sy] : row->spots) d = std::min(d, std::hypot(x - sx, y - sy));
                if (d > best) best = d, bx = x, by = y;
            }
        }
        for (int i = 0; i < 3; ++i) s->tap(bx, by);
    }

    // The platform calls of one kind ("ad", "banner", "url", ...) since that kind was last taken.
    std::vector<json> calls(const std::string& what) {
        for (json& c : s->log().take()) seen.push_back(std::move(c));
        std::vector<json> out, rest;
        for (json& c : seen) (c["what"] == what ? out : rest).push_back(std::move(c));
        seen = std::move(rest);
        return out;
    }
    std::vector<json> seen;
    static std::vector<std::string> names(const std::vector<json>& cs) {
        std::vector<std::string> out;
        for (const json& c : cs) out.push_back(c.value("call", c.value("url", std::string())));
        return out;
    }
    void expect_counters(const char* moment, int inter5, int addload, int addload2) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(g().s.inter5, inter5);
        EXPECT_EQ(g().s.addload, addload);
        EXPECT_EQ(g().s.addload2, addload2);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

// ---------------------------------------------------------------- the schedule

TEST(AdsSchedule, ExampleLaunchStartToEnd) {
    Promo p;
    p.run("ad Not Ready\n");
    // The request loop beside the levels changes no counter; without it, every request logged
    // here is the level controller's.
    p.G().destroy(*p.G().first("load_inter"));
    p.to_menu();
    p.expect_counters("game start", 20, 0, 0);
    p.calls("ad");

    p.play_from_menu();
    p.expect_counters("level 1 starts", 25, 1, 0);
    EXPECT_EQ(p.G().s.banner, 1);
    p.run("ad Ready\n");
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request", "show"}));
    p.expect_counters("level 1 won, after the show", 0, 0, 0);

    p.panel("next");
    p.expect_counters("level 2 starts", 5, 0, 0);
    p.lose_taps();  // still "Ready": not consulted below 20
    ASSERT_GE(p.until([&] { return p.G().count("youlose") == 1; }), 0);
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
    p.expect_counters("level 4 starts", 20, 1, 0);
    EXPECT_EQ(Promo::names(p.calls("ad")), (Strings{"request"}));
    struct Row {
        const char* moment;
        int inter5, addload, addload2;
    };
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

TEST(AdsSchedule, LevelEndDelaysInFrames) {
    struct Case {
        bool win;
        const char* status;
        int show;   // frames from the end to the show, -1 none
        int panel;  // frames from the end to the panel
    };
    for (const Case& c :
         {Case{true, "Ready", 84, 102}, Case{true, "Not Ready", -1, 96}, Case{true, "ready", -1, 96},
          Case{false, "Ready", 60, 78}, Case{false, "Not Ready", -1, 72}, Case{false, "Ready ", -1, 72}}) {
        SCOPED_TRACE(std::string(c.win ? "won, " : "lost, ") + "'" + c.status + "'");
        Promo p;
        p.play_from_menu();
        p.s->ads().forced_status = c.status;
        const char* interim = c.win ? "win_first" : "lose_first";
        const char* final_panel = c.win ? "win_c" : "youlose";
        if (c.win) {
            p.win_taps();
        } else {
            p.lose_taps();
        }
        ASSERT_EQ(p.G().count(interim), 1);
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
    for (int start = 1; start <= 3; ++start) {  // replays and retries count like new levels
        p.G().restart_screen();
        p.s->wait(1);
        EXPECT_FALSE(ads_interstitial_ready(p.G())) << start;
    }
    p.G().restart_screen();
    p.s->wait(1);
    EXPECT_EQ(p.G().s.inter5, 20);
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
    p.s->wait(1300);
    EXPECT_TRUE(p.calls("ad").empty());
}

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
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["call"], "init");
    EXPECT_EQ(log[0]["unit"], promo_settings(p.G().content).interstitial_unit);
    EXPECT_EQ(log[1]["call"], "request");
    p.to_menu();
    p.play_from_menu();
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
    EXPECT_EQ(b[2]["x"], 1080 / 2 - 320 / 2);
    EXPECT_EQ(b[2]["y"], 1920 - 50);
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
    if (p.G().kinds().find("pantallas1") == kNoKind) GTEST_SKIP() << "no level select builder yet";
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
    p.G().s.back = 1;
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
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
    p.play_from_menu();
    p.s->wait(60);
    EXPECT_EQ(p.s->ads().status(), "Ready");  // requested on the splash, loaded 3 s later
    p.win_taps();
    ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
    const HouseAds::Screen shown = p.s->house_ads().screen();
    EXPECT_TRUE(shown.card);
    EXPECT_EQ(shown.card_game, 1);
    EXPECT_EQ(p.s->ads().status(), "Not Ready");
    p.s->house_ads().close();
    EXPECT_FALSE(p.s->house_ads().screen().card);
}

// ---------------------------------------------------------------- the rating prompt

TEST(Review, AskedAtTheSeventhWonLevel) {
    Promo p;
    p.run("ad Not Ready\n");
    p.play_from_menu();
    for (int won = 1; won <= 7; ++won) {
        SCOPED_TRACE(won);
        p.win_taps();
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        const int panel = static_cast<int>(p.G().frame());
        EXPECT_EQ(p.G().s.review, 6 * won);
        if (won < 7) {
            p.s->wait(5);
            ASSERT_FALSE(p.G().dialog());
            p.panel("next");
        } else {
            p.s->wait(5);  // stops when the dialog opens
            ASSERT_TRUE(p.G().dialog());
            EXPECT_EQ(static_cast<int>(p.G().frame()) - panel, 2);
            EXPECT_EQ(p.G().dialog()->text, "Did you like this game?");
            // The win save, one frame after the panel, holds the counted value.
            EXPECT_NE(p.dir.read("save.ini").find("review=42"), std::string::npos);
        }
    }
}

TEST(Review, TheAnswersDecideWhetherItComesAgain) {
    struct Case {
        std::vector<bool> answers;
        int review;
        bool store;
    };
    for (const Case& c :
         {Case{{false}, 99, false}, Case{{true, true}, 99, true}, Case{{true, false}, 0, false}}) {
        SCOPED_TRACE(c.answers.size() * 10 + c.answers.back());
        Promo p;
        p.G().s.idioma = 0;
        review_prompt(p.G());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_TRUE(p.G().dialog());
            EXPECT_EQ(p.G().dialog()->text, i == 0 ? "Did you like this game?"
                                                   : "Help us doing a review of this game on Google "
                                                     "Play. Can you rate this game?");
            p.G().answer(c.answers[i]);
        }
        EXPECT_FALSE(p.G().dialog());
        EXPECT_EQ(p.G().s.review, c.review);
        const auto urls = Promo::names(p.calls("url"));
        EXPECT_EQ(urls, c.store ? Strings{kStore + "org.secondlook.game"} : Strings{});
    }
}

TEST(Review, CountingAtAWin) {
    // The value before the win panel counts, and whether the prompt comes two frames later.
    struct Case {
        int before, after;
        bool prompt;
    };
    for (const Case& c : {Case{38, 39, false}, Case{39, 40, true}, Case{89, 90, true}, Case{92, 92, true},
                          Case{97, 97, true}, Case{98, 98, false}, Case{120, 120, false}}) {
        SCOPED_TRACE(c.before);
        Promo p;
        p.run("ad Not Ready\n");
        p.play_from_menu();
        p.win_taps();
        p.G().s.review = c.before;
        ASSERT_GE(p.until([&] { return p.G().count("win_c") == 1; }), 0);
        EXPECT_EQ(p.G().s.review, c.after);
        p.s->wait(3);
        EXPECT_EQ(p.G().dialog().has_value(), c.prompt);
    }
}

TEST(Review, AskedInThePlayersLanguage) {
    Promo p;
    p.G().s.idioma = 1;
    review_prompt(p.G());
    ASSERT_TRUE(p.G().dialog());
    EXPECT_EQ(p.G().dialog()->text, "Te ha gustado este juego?");
    p.G().s.idioma = 5;  // the second question takes the language when it is asked
    p.G().answer(true);
    ASSERT_TRUE(p.G().dialog());
    EXPECT_EQ(p.G().dialog()->text, "帮助我们做这个游戏玩谷歌的审查。你可以给这个游戏？");
}

// ---------------------------------------------------------------- links and the promotion screen

namespace {

void to_pub(Promo& p) {
    p.to_menu();
    p.G().go_to("room_pub");
    p.s->wait(1);
    ASSERT_EQ(p.room(), "room_pub");
    p.calls("url");
}

std::pair<double, double> at(Promo& p, const char* kind) {
    const Entity* e = p.G().first(kind);
    EXPECT_TRUE(e) << kind;
    return e ? std::pair{e->x, e->y} : std::pair{0.0, 0.0};
}

}  // namespace

TEST(Links, EachButtonOpensItsPage) {
    Promo p;
    to_pub(p);
    p.G().score = -150;
    const std::string tweet =
        "https://twitter.com/intent/tweet?text=-150+Score+playing+" + kStore + "org.secondlook.game";
    const struct {
        const char* kind;
        std::string url;
    } cases[] = {{"fb", "https://www.facebook.com/secondlookgame"},
                 {"tw", tweet},
                 {"gp", kStore + "org.secondlook.game"},
                 {"pub1", kStore + "org.secondlook.marbledrift"},
                 {"pub4", kStore + "org.secondlook.paperharbour"},
                 {"pub6", kStore + "org.secondlook.sevenkeys"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto [x, y] = at(p, c.kind);
        p.s->tap(x, y);
        EXPECT_EQ(Promo::names(p.calls("url")), Strings{c.url});
        EXPECT_EQ(p.room(), "room_pub");
    }
    p.G().score = 2400;
    EXPECT_EQ(share_url(p.G()),
              "https://twitter.com/intent/tweet?text=2400+Score+playing+" + kStore + "org.secondlook.game");
}

TEST(Links, PubOpensOnAReleaseAfterAPressElsewhere) {
    Promo p;
    to_pub(p);
    auto [x, y] = at(p, "pub3");
    p.s->down(240, 620);  // nothing there
    p.s->wait(1);
    p.s->move(x + 30, y - 30);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(Promo::names(p.calls("url")), Strings{kStore + "org.secondlook.nighttiles"});
    EXPECT_EQ(p.G().first("pub3")->scale, 1);

    // Pressed inside: drawn at 0.9, full size again at the release, which opens the page too.
    p.s->down(x, y);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.G().first("pub3")->scale, 0.9);
    p.s->up();
    p.s->wait(1);
    EXPECT_EQ(p.G().first("pub3")->scale, 1);
    EXPECT_EQ(Promo::names(p.calls("url")), Strings{kStore + "org.secondlook.nighttiles"});

    // A slide off restores the size; the release elsewhere opens nothing.
    p.s->down(x, y);
    p.s->wait(1);
    p.s->move(240, 620);
    p.s->wait(1);
    EXPECT_EQ(p.G().first("pub3")->scale, 1);
    p.s->up();
    p.s->wait(1);
    EXPECT_TRUE(p.calls("url").empty());
}

TEST(Links, GplayOpensTenFramesAfterTheReleaseAndLeavesOneLater) {
    Promo p;
    to_pub(p);
    auto [x, y] = at(p, "gplay");
    p.s->down(x, y);
    p.s->wait(1);
    EXPECT_DOUBLE_EQ(p.G().first("gplay")->scale, 0.9);
    p.s->up();
    p.s->wait(1);  // the release
    const auto released = static_cast<int>(p.G().frame());
    EXPECT_EQ(p.G().first("gplay")->scale, 1);
    p.s->wait(9);
    EXPECT_TRUE(p.calls("url").empty());
    p.s->wait(1);
    const auto urls = p.calls("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], kStore + "org.secondlook.sevenkeys");
    EXPECT_EQ(urls[0]["frame"].get<int>() - released, 10);
    EXPECT_EQ(p.room(), "room_pub");
    EXPECT_TRUE(p.calls("sound").empty());
    p.s->wait(1);
    EXPECT_EQ(p.room(), "room_00_start");
}

TEST(Links, MoreIsAPushButtonThatActsAtOnce) {
    struct Case {
        int sonido;
        bool sound;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.sonido);
        Promo p;
        p.to_menu();
        p.G().s.sonido = c.sonido;
        p.G().create("more", 440, 600);
        // A release without a press inside its box does nothing.
        p.s->down(400, 600);
        p.s->wait(1);
        p.s->move(440, 600);
        p.s->up();
        p.s->wait(1);
        EXPECT_EQ(p.room(), "room_00_start");
        p.calls("sound");
        p.s->down(440, 600);
        p.s->wait(1);
        EXPECT_DOUBLE_EQ(p.G().first("more")->scale, 0.9);
        p.s->up();
        p.s->wait(1);
        EXPECT_EQ(p.room(), "room_pub");
        const auto sounds = Promo::names(p.calls("sound"));
        EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
    }
}

TEST(PromotionScreen, SixGamesWithTheirTitlesAndTheButtons) {
    Promo p;
    to_pub(p);
    const PromoSettings settings = promo_settings(p.G().content);
    const DrawList& list = p.G().render();
    std::vector<std::pair<double, double>> icons;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const Entity* icon = p.G().first("pub" + std::to_string(n));
        ASSERT_TRUE(icon);
        EXPECT_EQ(p.G().sprites().at(icon->sprite).name, "spr_pub" + std::to_string(n));
        int titles = 0;
        for (const DrawCmd& d : list.world) {
            if (d.type != DrawCmd::Type::Text || d.text != settings.games[static_cast<size_t>(n - 1)].title)
                continue;
            ++titles;
            EXPECT_EQ(d.font, "fnt_small");
            EXPECT_EQ(d.align, Align::Center);
            EXPECT_EQ(d.x, icon->x);
            EXPECT_GT(d.y, icon->y + 42);  // under the icon
        }
        EXPECT_EQ(titles, 1);
        for (auto [x, y] : icons) EXPECT_TRUE(std::abs(x - icon->x) >= 120 || std::abs(y - icon->y) >= 120);
        icons.emplace_back(icon->x, icon->y);
    }
    for (const char* k : {"fb", "tw", "gp", "gplay"}) EXPECT_EQ(p.G().count(k), 1) << k;
    // The way back to the main menu.
    p.run("tap @exit_button\n");
    EXPECT_EQ(p.room(), "room_00_start");
}
