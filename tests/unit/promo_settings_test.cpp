// The house-ads service on a hand-driven clock, and the check of the advertising and link settings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "harness.hpp"
#include "platform/house_ads.hpp"
#include "promo/settings.hpp"

using namespace sl;

namespace {

// Time passes only when a test changes now, because the service asks the lambda for it. The lambda
// holds this object's address, so a Clocked must not be copied or moved while its ads are in use.
// now stands before ads so that it has its value when ads is built.
struct Clocked {
    std::int64_t now = 0;
    HouseAds ads;
    explicit Clocked(HouseAds::Config c = {}) : ads([this] { return now; }, c) {}
};

}  // namespace

TEST(HouseAds, LoadsAfterTheDelayAndShowsCardsInTurn) {
    HouseAds::Config c;
    c.load_ms = 1000;
    c.games = 2;
    Clocked t(c);
    t.ads.request();  // before init: nothing to load for
    t.now = 5000;
    EXPECT_EQ(t.ads.status(), "Not Ready");

    t.ads.init("ca-app-pub-0000000000000001/0000000001");
    t.ads.request();
    // The load asked for at 5000 is due at 6000. The second request comes at 5600, 5999 is still
    // too early and 6000 is ready; a load started over would be due at 6600.
    t.now += 600;
    t.ads.request();  // a second request does not start the load over
    t.now += 399;
    EXPECT_EQ(t.ads.status(), "Not Ready");
    t.ads.show();  // not loaded: nothing shows
    EXPECT_FALSE(t.ads.screen().card);
    t.now += 1;
    EXPECT_EQ(t.ads.status(), "Ready");
    t.ads.request();  // a loaded card waits
    EXPECT_EQ(t.ads.status(), "Ready");

    // With two games the turn goes back to 1 after 2.
    for (int game : {1, 2, 1}) {
        SCOPED_TRACE(game);
        t.ads.show();
        // Showing a card uses up the loaded one, so a new request is needed for the next.
        EXPECT_EQ(t.ads.status(), "Not Ready");
        EXPECT_TRUE(t.ads.screen().card);
        EXPECT_EQ(t.ads.screen().card_game, game);
        t.ads.close();
        EXPECT_FALSE(t.ads.screen().card);
        // Prepares the next round: requested now, the card is ready once the 1000 ms have passed.
        t.ads.request();
        t.now += 1000;
    }
}

TEST(HouseAds, BannerSizedByDensityMovedAndRemoved) {
    HouseAds::Config c;
    c.density = 3;
    Clocked t(c);
    t.ads.banner_add("ca-app-pub-0000000000000001/0000000002", 6);  // before init: none
    EXPECT_FALSE(t.ads.screen().banner);
    t.ads.init("ca-app-pub-0000000000000001/0000000001");
    t.ads.banner_add("ca-app-pub-0000000000000001/0000000002", 6);
    // 960 by 150 is 320 by 50 times the density of 3.
    EXPECT_EQ(t.ads.banner_w(), 960);
    EXPECT_EQ(t.ads.banner_h(), 150);
    t.ads.banner_move(60, 1770);
    auto s = t.ads.screen();
    EXPECT_TRUE(s.banner);
    EXPECT_EQ(s.banner_x, 60);
    EXPECT_EQ(s.banner_y, 1770);
    t.ads.banner_add("ca-app-pub-0000000000000001/0000000002", 6);  // again while shown: stays put
    // Adding a banner that is already up must not send it back to a starting place; 1770 is where
    // banner_move() put it.
    EXPECT_EQ(t.ads.screen().banner_y, 1770);
    t.ads.banner_remove();
    EXPECT_FALSE(t.ads.screen().banner);
    // The size goes back to 0 once no banner is up.
    EXPECT_EQ(t.ads.banner_w(), 0);
}

TEST(HouseAds, ConfigFromTheSettings) {
    EXPECT_EQ(house_ads_config({{"ad_load_ms", "1500"}}).load_ms, 1500);
    // A value that is no number gives the built-in delay, just as a missing key does.
    EXPECT_EQ(house_ads_config({{"ad_load_ms", "soon"}}).load_ms, HouseAds::Config{}.load_ms);
    EXPECT_EQ(house_ads_config({}).load_ms, HouseAds::Config{}.load_ms);

    // The shipped settings are examples, and the cards show their games.
    const HouseAds::Config shipped = house_ads_config(sltest::content().settings);
    EXPECT_TRUE(shipped.sample);
    ASSERT_EQ(shipped.promoted.size(), 6u);
    for (const HouseAds::Promoted& p : shipped.promoted) {
        EXPECT_FALSE(p.title.empty());
        for (const std::string& pitch : p.pitch) EXPECT_FALSE(pitch.empty()) << p.title;
        EXPECT_EQ(p.url.rfind("https://", 0), 0u) << p.url;
    }
    EXPECT_FALSE(house_ads_config({{"sample", "0"}}).sample);

    // A pitch in the player's language where the settings give one, else the first.
    const HouseAds::Promoted one =
        house_ads_config({{"pub1_pitch", "Roll."}, {"pub1_pitch_ru", "Катите."}}).promoted.at(0);
    // Only language 4 has a pitch of its own here. Language 1 has none, and 9 and -1 are no
    // languages at all, so they get the first.
    for (auto [idioma, want] :
         {std::pair{0, "Roll."}, {4, "Катите."}, {1, "Roll."}, {9, "Roll."}, {-1, "Roll."}})
        EXPECT_EQ(one.pitch_in(idioma), want) << idioma;
}

// The card shows the game of its turn; only its close button and its store button take a tap.
TEST(HouseAds, CardShowsItsGameAndTakesTapsOnItsButtonsOnly) {
    HouseAds::Config c = house_ads_config(sltest::content().settings);
    // With no delay the card is ready as soon as it is requested, without moving the clock.
    c.load_ms = 0;
    Clocked t(c);
    t.ads.init("ca-app-pub-0000000000000001/0000000001");
    EXPECT_EQ(t.ads.card().title, "");  // no card open
    t.ads.request();
    t.ads.show();
    EXPECT_EQ(t.ads.card().title, c.promoted[0].title);
    EXPECT_EQ(t.ads.card().url,
              "https://play.google.com/store/apps/details?id=" + sltest::content().settings.at("pub1_id"));

    // The layout gives the button's left edge for the last case: one unit outside it, at the
    // height where x = 240 hits the button, must do nothing.
    const HouseCardLayout& l = kHouseCard;
    struct Case {
        double x, y;
        HouseAds::Tap want;
    } cases[] = {
        {428, 98, HouseAds::Tap::Close},
        {240, 490, HouseAds::Tap::Open},
        {240, 235, HouseAds::Tap::Nothing},  // the picture
        {240, 600, HouseAds::Tap::Nothing},
        {20, 20, HouseAds::Tap::Nothing},
        {l.button.x - 1, 490, HouseAds::Tap::Nothing},
    };
    // card_tap() is called on the class and works from the position alone, so it does not ask
    // whether a card is open.
    for (const Case& k : cases) EXPECT_EQ(HouseAds::card_tap(k.x, k.y), k.want) << k.x << "," << k.y;
}

TEST(PromoSettings, TheShippedSettingsAreComplete) {
    const PromoSettings p = promo_settings(sltest::content());
    EXPECT_EQ(p.banner_size, 6);
    EXPECT_EQ(p.own_store_url(), "https://play.google.com/store/apps/details?id=" + p.store_id);
    // The games are stored from 0 but their pictures are numbered from 1: games[0] has spr_pub1.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(p.games[static_cast<size_t>(n - 1)].icon, "spr_pub" + std::to_string(n));
}

TEST(PromoSettings, AMissingOrMalformedKeyIsNamed) {
    struct Case {
        const char* key;
        const char* value;  // nullptr: the key is left out
        const char* error;
    };
    // Each case spoils one key of settings that are otherwise complete. The error is only a part
    // of the message to look for: where it ends in a colon and a space, the test pins the key
    // named and leaves the wording after it free. The ad unit cases cover an account number one
    // digit short, a wrong separator, a second account and a unit used twice.
    const Case cases[] = {
        {"share_page", nullptr, "missing key share_page"},
        {"pub4_title", "", "pub4_title: empty value"},
        {"ad_interstitial_unit", "ca-app-pub-000000000000512/0000000001", "ad_interstitial_unit: "},
        {"ad_interstitial_unit", "ca-app-pub-0000000000005122-0000000001", "ad_interstitial_unit: "},
        {"ad_banner_unit", "ca-app-pub-9999999999999999/0000000002", "its account differs"},
        {"ad_banner_unit", "ca-app-pub-0000000000005122/0000000001", "the same unit"},
        {"ad_banner_size", "six", "ad_banner_size: 'six' is not a whole number"},
        {"ad_load_ms", "-5", "ad_load_ms: "},
        {"store_page", "https://play.google.com/store/apps/details", "store_page: "},
        {"store_page", "http://play.google.com/store/apps/details?id=", "store_page: "},
        {"share_page", "https://twitter.com/share?text=", "share_page: "},
        {"social_page", "https://www.facebook.com/second look", "social_page: "},
        {"store_id", "secondlook", "store_id: "},
        {"pub2_id", "org.second look.x", "pub2_id: "},
        {"pub6_icon", "spr_nothing", "pub6_icon: 'spr_nothing' is not a sprite"},
        {"sample", "yes", "sample: 'yes' is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value : "(none)"));
        // A fresh copy for each case, so that one spoiled key cannot cause the error expected of
        // the next.
        Content content = sltest::content();
        if (c.value) {
            content.settings[c.key] = c.value;
        } else {
            content.settings.erase(c.key);
        }
        try {
            validate_settings(content);
            // Reached only if nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            // The message must also begin with the name of the settings file, so that whoever
            // reads it knows where to look.
            EXPECT_EQ(std::string(e.what()).rfind("settings.txt: ", 0), 0u) << e.what();
        }
    }
}

TEST(PromoSettings, AMissingKeyStopsTheStart) {
    Content content = sltest::content();
    content.settings.erase("ad_banner_unit");
    // Built outside the try block: the definitions do not depend on the missing key, and the error
    // has to come from starting the session.
    const auto defs = build_defs(content);
    sltest::TempDir dir;
    try {
        Session s(content, *defs, dir.path());
        ADD_FAILURE() << "the game started";
    } catch (const std::runtime_error& e) {
        // Here the whole message is compared, not a part of it, so the session must pass it on
        // without adding to it.
        EXPECT_STREQ(e.what(), "settings.txt: missing key ad_banner_unit");
    }
}
