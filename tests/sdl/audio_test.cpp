// Sounds through SDL_mixer on the dummy audio driver, and the silent fallback without a device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/sdl/audio.hpp"
#include "harness.hpp"

using sl::SdlAudio;

namespace {

// Initialised before main runs, so content() has to work during static initialisation.
const std::filesystem::path kSounds = sltest::content().dir / "sounds";

TEST(Audio, PlaysLoopsStopsAndSetsGainAtOnce) {
    // SDL reads the variable when its audio starts, so it must be set before open(); the final 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio a(kSounds);
    ASSERT_TRUE(a.open());
    a.play("sound_button", false);
    EXPECT_TRUE(a.playing("sound_button"));
    EXPECT_FALSE(a.playing("sound_error"));  // not played
    a.play("sound_background", true);
    EXPECT_TRUE(a.playing("sound_background"));
    EXPECT_NE(a.channel_of("sound_button"), a.channel_of("sound_background"));  // one channel each
    SDL_Delay(400);
    EXPECT_TRUE(a.playing("sound_background"));  // a loop goes on until stopped
    a.stop("sound_background");
    EXPECT_FALSE(a.playing("sound_background"));

    // A gain applies to the sound's channel at once, also before the sound first plays.
    a.gain("sound_background", 0);
    // A volume of -1 only queries, so the checks leave the mixer as it was. The sound was stopped
    // above, yet channel_of still has to give its channel.
    EXPECT_EQ(Mix_Volume(a.channel_of("sound_background"), -1), 0);
    a.gain("sound_victory2", 0);
    a.play("sound_victory2", false);
    EXPECT_EQ(Mix_Volume(a.channel_of("sound_victory2"), -1), 0);
    // Gains run from 0 to 100 and map onto 0 to MIX_MAX_VOLUME.
    a.gain("sound_background", 100);
    EXPECT_EQ(Mix_Volume(a.channel_of("sound_background"), -1), MIX_MAX_VOLUME);
    a.volume(0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    a.volume(100);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST(Audio, BadNamesAndMissingFilesAreRefusedSafely) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio a(kSounds);
    ASSERT_TRUE(a.open());
    testing::internal::CaptureStderr();
    for (const char* name : {"../sprites", "sound_missing", "", "a/b"}) {
        a.play(name, true);
        EXPECT_FALSE(a.playing(name)) << name;
        // Gain and stop on a name that never played have to return normally; a crash here fails
        // the test.
        a.gain(name, 50);
        a.stop(name);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the well-formed name without a file must be reported; what is printed for the other
    // three is not checked.
    EXPECT_NE(err.find("sound_missing"), std::string::npos) << err;
}

TEST(Audio, WithoutADeviceTheGameGoesOnSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the unopened object while stderr is still captured and the bad
        // driver is still set.
        SdlAudio a(kSounds);
        EXPECT_FALSE(a.open());
        a.play("sound_button", false);
        a.gain("sound_button", 0);
        a.volume(0);
        EXPECT_FALSE(a.playing("sound_button"));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("silent"), std::string::npos) << err;
    // The environment belongs to the whole process, so later tests need the dummy driver back.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
