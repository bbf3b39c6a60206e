// The options screen: the three switches with their flags, audio calls and saved keys; the lamps;
// the reset of all progress; and the play screen's sound button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "harness.hpp"
#include "scenarios/menus2_util.hpp"

using nlohmann::json;
using sltest::calls;
using sltest::count;
using sltest::entity;
using sltest::open_screen;
using sltest::Play;

namespace {

const json kClick = {{"what", "sound"}, {"name", "sound_button"}, {"loop", false}};

json save(std::initializer_list<const char*> keys) {
    return {{"what", "save"}, {"keys", json(keys)}};
}

// The gains of every sound effect, the button sound among them, set to `gain`.
json effect_gains(int gain) {
    json log = json::array();
    for (const char* s : {"sound_error", "sound_correct2", "sound_victory2", "sound_lose2", "sound_button"})
        log.push_back({{"what", "gain"}, {"name", s}, {"value", gain}});
    return log;
}

json then(json log, std::initializer_list<json> more) {
    for (const json& c : more) log.push_back(c);
    return log;
}

}  // namespace

TEST(Options, EachSwitchSetsItsFlagsAudioAndSavedKeys) {
    struct Case {
        const char* name;
        const char* save_ini;  // the flags the screen opens with
        double y;              // the row tapped
        const char* before;
        const char* after;
        json log;
        json vars;  // flags after the tap
        const char* lamp;
        int lamps_after;
    };
    const Case cases[] = {
        {"sound on",
         "[GLOBALES]\nsonido=0\nmute=0\nmusica=0\n",
         230,
         "o_sonido_off",
         "o_sonido_on",
         then(effect_gains(100), {{{"what", "volume"}, {"value", 100}}, kClick, save({"sonido", "mute"})}),
         {{"sonido", 1}, {"mute", 1}, {"musica", 0}},
         "optionson1",
         1},
        {"sound off",
         "",
         230,
         "o_sonido_on",
         "o_sonido_off",
         then(effect_gains(0), {save({"sonido"})}),  // the music plays on
         {{"sonido", 0}, {"mute", 1}, {"musica", 1}},
         "optionson1",
         0},
        // The click plays although sound effects are off.
        {"music on",
         "[GLOBALES]\nsonido=0\nmusica=0\nmute=0\n",
         300,
         "o_musica_off",
         "o_musica_on",
         json::array({{{"what", "gain"}, {"name", "sound_background"}, {"value", 100}},
                      kClick,
                      save({"musica", "mute"})}),
         {{"sonido", 0}, {"mute", 1}, {"musica", 1}},
         "optionson2",
         1},
        {"music off",
         "",
         300,
         "o_musica_on",
         "o_musica_off",
         json::array({{{"what", "gain"}, {"name", "sound_background"}, {"value", 0}}, save({"musica"})}),
         {{"sonido", 1}, {"mute", 1}, {"musica", 0}},
         "optionson2",
         0},
        {"vibration on",
         "[GLOBALES]\nvibrar=0\n",
         370,
         "o_vibrate_off",
         "o_vibrate_on",
         json::array({{{"what", "vibrate"}, {"effect", 45}}, save({"vibrar"})}),
         {{"vibrar", 1}},
         "optionson3",
         1},
        {"vibration off",
         "",
         370,
         "o_vibrate_on",
         "o_vibrate_off",
         json::array({save({"vibrar"})}),
         {{"vibrar", 0}},
         "optionson3",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p(c.save_ini);
        open_screen(p, "room_02_opciones");
        json d = p.run("dump\n");
        ASSERT_EQ(count(d, c.before), 1);
        const double x0 = entity(d, c.before)["x"];
        d = p.run("tap 240 " + std::to_string(static_cast<int>(c.y)) + "\nwait 1\ndump\n");
        EXPECT_EQ(calls(d["log"]), c.log);
        for (const auto& [k, v] : c.vars.items()) EXPECT_EQ(d["vars"][k], v) << k;
        // The same entity, changed in place into the other kind.
        EXPECT_EQ(count(d, c.before), 0);
        ASSERT_EQ(count(d, c.after), 1);
        EXPECT_EQ(entity(d, c.after)["x"], x0);
        EXPECT_EQ(entity(d, c.after)["y"], c.y);
        EXPECT_EQ(entity(d, c.after)["scale"], 1);
        EXPECT_EQ(count(d, c.lamp), c.lamps_after);
        EXPECT_EQ(count(d, "optionsoff"), 3);
        // The flags reach the file and survive a relaunch.
        p.s->relaunch();
        p.s->wait(1);
        d = p.run("dump\n");
        for (const auto& [k, v] : c.vars.items()) EXPECT_EQ(d["vars"][k], v) << "after relaunch: " << k;
    }
}

TEST(Options, SwitchKeepsItsPressThroughTheChangeOfKind) {
    Play p;
    open_screen(p, "room_02_opciones");
    // A press inside, a slide off and a release outside do nothing; the switch is full size again.
    json d = p.run("down 240 230\nwait 1\nmove 240 100\nwait 1\ndump\n");
    EXPECT_EQ(entity(d, "o_sonido_on")["scale"], 1);
    d = p.run("up\nwait 1\ndump\n");
    EXPECT_EQ(count(d, "o_sonido_on"), 1);
    EXPECT_EQ(d["vars"]["sonido"], 1);
    // The remembered press lets a release inside act without a new press, twice over.
    d = p.run("down 240 100\nwait 1\nmove 240 230\nwait 1\nup\nwait 1\ndump\n");
    EXPECT_EQ(count(d, "o_sonido_off"), 1);
    EXPECT_EQ(d["vars"]["sonido"], 0);
    d = p.run("down 240 100\nwait 1\nmove 240 230\nwait 1\nup\nwait 1\ndump\n");
    EXPECT_EQ(count(d, "o_sonido_on"), 1);
    EXPECT_EQ(d["vars"]["sonido"], 1);
    // The box is strict: a release 66 pixels from the centre is outside (the art still ends there).
    d = p.run("tap 174 230\ndump\n");
    EXPECT_EQ(count(d, "o_sonido_on"), 1);
}

TEST(Options, ExactlyOneOnLampPerSwitchThatIsOn) {
    Play p("[GLOBALES]\nsonido=1\nmusica=0\nvibrar=1\n");
    open_screen(p, "room_02_opciones");
    json d = p.run("wait 300\ndump\n");
    EXPECT_EQ(count(d, "optionsoff"), 3);
    EXPECT_EQ(count(d, "optionson1"), 1);
    EXPECT_EQ(count(d, "optionson2"), 0);
    EXPECT_EQ(count(d, "optionson3"), 1);
    EXPECT_EQ(entity(d, "optionson3")["x"], 290);
    EXPECT_EQ(entity(d, "optionson3")["y"], 370);
    // Switching music on, sound off and back on, then waiting again.
    d = p.run("tap 240 300\ntap 240 230\ntap 240 230\nwait 300\ndump\n");
    EXPECT_EQ(count(d, "optionson1"), 1);
    EXPECT_EQ(count(d, "optionson2"), 1);
    EXPECT_EQ(entity(d, "optionson2")["y"], 300);
    EXPECT_EQ(count(d, "optionson3"), 1);
    // The on-lamp is drawn over the off-lamp of its row.
    const auto& world = p.g().render().world;
    int off_at = -1, on_at = -1;
    for (size_t i = 0; i < world.size(); ++i) {
        if (world[i].x != 290 || world[i].y != 300) continue;
        const std::string& name = p.g().sprites().at(world[i].sprite).name;
        if (name == "spr_optionsoff") off_at = static_cast<int>(i);
        if (name == "spr_optionson2") on_at = static_cast<int>(i);
    }
    EXPECT_GE(off_at, 0);
    EXPECT_GT(on_at, off_at);
}

TEST(Options, ResetAnsweredYesDeletesTheSaveAndStartsOver) {
    Play p("[GLOBALES]\nmarcador=900\nok=9\nup=1\nsonido=0\nmusica=0\nvibrar=0\nmute=0\n01=2\n");
    open_screen(p, "room_02_opciones");
    json d = p.run("tap 240 476\ndump\n");
    ASSERT_TRUE(d["dialog"].is_object());
    EXPECT_EQ(d["dialog"]["type"], "question");
    EXPECT_EQ(d["dialog"]["text"], "Are you sure you want to restart? All saved data will be lost.");
    EXPECT_EQ(calls(d["log"]), json::array());  // the reset button plays nothing
    d = p.run("answer yes\ndump\n");
    EXPECT_EQ(d["room"], "room_first");
    EXPECT_FALSE(p.dir.has("save.ini"));
    const json log = calls(d["log"]);
    EXPECT_NE(std::find(log.begin(), log.end(), json({{"what", "delete"}, {"file", "save.ini"}})), log.end());
    for (const char* k : {"sonido", "musica", "vibrar", "mute", "level"}) EXPECT_EQ(d["vars"][k], 1) << k;
    for (const char* k : {"score", "ok", "up"}) EXPECT_EQ(d["vars"][k], 0) << k;
    EXPECT_EQ(d["nivel"][0], 1);
    d = p.run("wait 130\ndump\n");
    EXPECT_EQ(d["room"], "room_00_start");
    // The fresh game is audible, as a first start is.
    p.g().go_to("room_02_opciones");
    d = p.run("wait 2\ndump\n");
    EXPECT_EQ(count(d, "o_sonido_on"), 1);
    EXPECT_EQ(count(d, "o_musica_on"), 1);
    EXPECT_EQ(count(d, "o_vibrate_on"), 1);
}

TEST(Options, ResetYesWithoutSaveFileStillStartsOver) {
    Play p;
    open_screen(p, "room_02_opciones");
    ASSERT_FALSE(p.dir.has("save.ini"));
    json d = p.run("tap 240 476\nanswer yes\ndump\n");
    EXPECT_EQ(d["room"], "room_first");
    for (const auto& c : d["log"]) EXPECT_NE(c["what"], "delete");
}

TEST(Options, ResetAnsweredNoKeepsEverything) {
    const std::string file = "[GLOBALES]\nmarcador=900\nsonido=0\nmusica=1\nvibrar=0\n";
    Play p(file);
    open_screen(p, "room_02_opciones");
    json d = p.run("tap 240 476\nanswer no\nwait 1\ndump\n");
    EXPECT_EQ(d["room"], "room_02_opciones");
    EXPECT_TRUE(d["dialog"].is_null());
    EXPECT_EQ(p.dir.read("save.ini"), file);
    EXPECT_EQ(d["vars"]["score"], 900);
    EXPECT_EQ(count(d, "o_sonido_off"), 1);
    EXPECT_EQ(count(d, "o_musica_on"), 1);
    EXPECT_EQ(count(d, "o_vibrate_off"), 1);
    EXPECT_EQ(count(d, "o_reset"), 1);
    EXPECT_EQ(count(d, "optionsoff"), 3);
    EXPECT_EQ(count(d, "optionson2"), 1);
    EXPECT_EQ(count(d, "optionson1") + count(d, "optionson3"), 0);
}

TEST(Options, ExitButtonLeadsToTheMainMenuAtOnceWithoutSound) {
    for (const char* screen : {"room_02_opciones", "room_status", "room_credits"}) {
        SCOPED_TRACE(screen);
        Play p;
        open_screen(p, screen);
        json d = p.run("down 240 600\nwait 1\nmove 40 40\nup\nwait 1\ndump\n");
        EXPECT_EQ(d["room"], "room_00_start");
        for (const auto& c : d["log"]) EXPECT_NE(c["what"], "sound");
    }
}

TEST(SoundButton, SwitchesSoundAndMusicTogetherBothWays) {
    Play p;
    open_screen(p, "room_02_opciones");
    p.g().create("sonido_on", 39, 526);
    // Every effect and the music; turning on brings the global volume back as well.
    auto expected = [&](int gain) {
        json log =
            then(effect_gains(gain), {{{"what", "gain"}, {"name", "sound_background"}, {"value", gain}}});
        if (gain == 100) log.push_back({{"what", "volume"}, {"value", 100}});
        log.push_back(save({"sonido", "musica", "mute"}));
        return log;
    };
    json d = p.run("tap 39 526\ndump\n");
    EXPECT_EQ(calls(d["log"]), expected(0));  // no sound played
    ASSERT_EQ(count(d, "sonido_off"), 1);
    EXPECT_EQ(entity(d, "sonido_off")["sprite"], "spr_sound_off");
    for (const char* k : {"sonido", "musica", "mute"}) EXPECT_EQ(d["vars"][k], 0) << k;

    d = p.run("tap 39 526\ndump\n");
    EXPECT_EQ(calls(d["log"]), expected(100));
    ASSERT_EQ(count(d, "sonido_on"), 1);
    EXPECT_EQ(entity(d, "sonido_on")["sprite"], "spr_sound_on");
    EXPECT_EQ(entity(d, "sonido_on")["x"], 39);
    for (const char* k : {"sonido", "musica", "mute"}) EXPECT_EQ(d["vars"][k], 1) << k;
    EXPECT_NE(p.dir.read("save.ini").find("sonido=1"), std::string::npos);
}

TEST(SoundButton, ClearsItsPressWhenItActs) {
    Play p;
    open_screen(p, "room_02_opciones");
    p.g().create("sonido_off", 39, 526);
    // Pressed inside, released outside: remembered; a later release inside acts once.
    json d = p.run("down 39 526\nwait 1\ndump\n");
    EXPECT_DOUBLE_EQ(entity(d, "sonido_off")["scale"].get<double>(), 0.9);
    d = p.run("move 39 600\nwait 1\nup\nwait 1\ndump\n");
    EXPECT_EQ(entity(d, "sonido_off")["scale"], 1);
    d = p.run("down 39 600\nwait 1\nmove 39 526\nwait 1\nup\nwait 1\ndump\n");
    EXPECT_EQ(count(d, "sonido_on"), 1);
    // Its press is spent: the next release without a press inside does nothing.
    d = p.run("down 39 600\nwait 1\nmove 39 526\nwait 1\nup\nwait 1\ndump\n");
    EXPECT_EQ(count(d, "sonido_on"), 1);
    EXPECT_EQ(calls(d["log"]), json::array());
    // 31 pixels off the centre is outside the box.
    d = p.run("tap 39 557\ndump\n");
    EXPECT_EQ(count(d, "sonido_on"), 1);
}

TEST(SoundButton, OnThePlayScreenStartsAsTheFlagsSay) {
    struct Case {
        const char* save_ini;
        const char* first;  // the button's kind at the play screen's start
        int mute;
        int after;  // all three flags after one tap
    };
    const Case cases[] = {
        {"[GLOBALES]\nsonido=0\nmusica=0\nmute=1\n", "sonido_off", 0, 1},
        {"[GLOBALES]\nsonido=1\nmusica=0\n", "sonido_on", 1, 0},
        {"[GLOBALES]\nsonido=0\nmusica=1\n", "sonido_on", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save_ini);
        Play p(c.save_ini);
        open_screen(p, "room_level");
        json d = p.run("wait 2\ndump\n");
        ASSERT_EQ(count(d, c.first), 1);
        EXPECT_EQ(entity(d, c.first)["x"], 39);
        EXPECT_EQ(entity(d, c.first)["y"], 526);
        EXPECT_EQ(d["vars"]["mute"], c.mute);
        d = p.run("tap 39 526\ndump\n");
        for (const char* k : {"sonido", "musica", "mute"}) EXPECT_EQ(d["vars"][k], c.after) << k;
        EXPECT_EQ(p.g().screen().name, "room_level");
        EXPECT_EQ(p.g().lives, 3);  // the tap below the photos costs nothing
        // The music is never stopped: it loops on at gain 0 and is heard again at 100.
        for (const auto& e : d["log"]) EXPECT_NE(e["what"], "stop");
        d = p.run("tap 39 526\ndump\n");
        for (const char* k : {"sonido", "musica", "mute"}) EXPECT_EQ(d["vars"][k], 1 - c.after) << k;
        EXPECT_TRUE(p.g().pf.audio.playing("sound_background"));
    }
}

namespace {

// What the player hears, folded from the audio calls: the global volume and each sound's gain,
// both full until set.
struct Heard {
    int volume = 100;
    std::map<std::string, int> gain;
    void add(const json& log) {
        for (const auto& c : log) {
            if (c["what"] == "volume") volume = c["value"];
            if (c["what"] == "gain") gain[c["name"]] = c["value"];
        }
    }
    bool heard(const std::string& sound) const {
        auto it = gain.find(sound);
        return volume > 0 && (it == gain.end() || it->second > 0);
    }
};

}  // namespace

TEST(Sound, TheSwitchesAndThePlayButtonAgreeWithWhatIsHeard) {
    struct Case {
        const char* what;
        const char* options_taps;  // on the options screen
        int play_button_taps;      // then on the play screen
        const char* button;        // the play button's kind at the end
        bool effects, music;       // heard at the end
    };
    const Case cases[] = {
        {"sound off in the options", "tap 240 230\n", 0, "sonido_on", false, true},
        {"then off and on in play", "tap 240 230\n", 2, "sonido_on", true, true},
        {"music off in the options", "tap 240 300\n", 0, "sonido_on", true, false},
        {"both off, then on in play", "tap 240 230\ntap 240 300\n", 1, "sonido_on", true, true},
        {"everything off in play", "", 1, "sonido_off", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        open_screen(p, "room_02_opciones");
        Heard h;
        h.add(p.run(std::string(c.options_taps) + "dump\n")["log"]);
        p.g().go_to("room_level");
        std::string taps = "wait 3\n";
        for (int i = 0; i < c.play_button_taps; ++i) taps += "tap 39 526\n";
        const json d = p.run(taps + "dump\n");
        h.add(d["log"]);
        EXPECT_EQ(count(d, c.button), 1);
        for (const char* s : {"sound_correct2", "sound_error", "sound_victory2", "sound_lose2"})
            EXPECT_EQ(h.heard(s), c.effects) << s;
        EXPECT_EQ(h.heard("sound_background"), c.music);
        EXPECT_EQ(d["vars"]["sonido"], c.effects ? 1 : 0);
        EXPECT_EQ(d["vars"]["musica"], c.music ? 1 : 0);
        // Back in the options, the switches show the same.
        p.g().go_to("room_02_opciones");
        const json o = p.run("wait 2\ndump\n");
        EXPECT_EQ(count(o, "o_sonido_on"), c.effects ? 1 : 0);
        EXPECT_EQ(count(o, "o_musica_on"), c.music ? 1 : 0);
    }
}

// The screen's first frame already shows the lamps of the switches that are on.
TEST(Options, FirstFrameShowsTheLamps) {
    Play p;
    p.to_menu();
    p.run("tap 240 440\n");  // the options button
    json d;
    for (int i = 0; i < 120; ++i) {
        d = p.run("wait 1\ndump\n");
        if (d["room"] == "room_02_opciones") break;
    }
    ASSERT_EQ(d["room"], "room_02_opciones");
    for (const char* lamp : {"optionson1", "optionson2", "optionson3"}) EXPECT_EQ(count(d, lamp), 1) << lamp;
}
