// Sounds through SDL_mixer: one channel per sound, loaded on first use from
// assets/sounds/NAME.ogg. Without an audio device the game carries on silent.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services.hpp"

struct Mix_Chunk;

namespace sl {

class SdlAudio : public Audio {
public:
    explicit SdlAudio(std::filesystem::path sounds_dir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(std::string_view name, bool loop) override;
    void stop(std::string_view name) override;
    bool playing(std::string_view name) override;
    void gain(std::string_view name, int value) override;
    void volume(int value) override;

    bool open() const { return open_; }
    int channel_of(std::string_view name) const;  // -1 when it has none

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        bool failed = false;
        int channel = -1;
        int gain = 100;
    };
    Sound* sound(std::string_view name);

    std::filesystem::path dir_;
    bool open_ = false;
    std::map<std::string, Sound, std::less<>> sounds_;
};

}  // namespace sl
