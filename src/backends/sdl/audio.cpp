/*
 * Plays named sounds through SDL_mixer, giving a name its own channel so that stopping it or
 * setting its gain leaves other sounds alone. The constructor opens the device and sets open_ only
 * when that worked; the calls that reach the mixer depend on it. New names enter sounds_ through
 * sound(), which picks the channel, loads the file and remembers failures. play() and gain() go
 * through it, while stop() and playing() only look names up and add nothing.
 */
#include "backends/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>

namespace sl {
namespace {

constexpr int kChannels = 16;

// Sound names are plain words: nothing that could step out of the sounds folder.
bool plain_name(std::string_view s) {
    return !s.empty() && s.size() < 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "second-look: no audio (" << SDL_GetError() << "); playing silent\n";
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::cerr << "second-look: no audio device (" << Mix_GetError() << "); playing silent\n";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    // When open_ is false the constructor has already undone whatever it started, so there is
    // nothing to release.
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [n, s] : sounds_) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Sound* SdlAudio::sound(std::string_view name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        Sound s;
        // The map's size before the insertion is the next channel: the first name gets 0, the
        // sixteenth 15. Erasing entries would make a number come up twice.
        s.channel = static_cast<int>(sounds_.size());
        if (s.channel >= kChannels || !plain_name(name)) {
            std::cerr << "second-look: unknown sound '" << name << "'\n";
            // The refused name is stored as well, so its message is printed once and later calls
            // return early.
            s.failed = true;
            s.channel = -1;
        }
        it = sounds_.emplace(std::string(name), s).first;
    }
    Sound& s = it->second;
    if (!open_ || s.failed) return nullptr;
    if (!s.chunk) {
        const std::filesystem::path file = dir_ / (std::string(name) + ".ogg");
        s.chunk = Mix_LoadWAV(file.string().c_str());
        if (!s.chunk) {
            std::cerr << "second-look: cannot load sound " << file.string() << ": " << Mix_GetError() << "\n";
            s.failed = true;
            return nullptr;
        }
        Mix_Volume(s.channel, s.gain * MIX_MAX_VOLUME / 100);
    }
    return &s;
}

int SdlAudio::channel_of(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? -1 : it->second.channel;
}

void SdlAudio::play(std::string_view name, bool loop) {
    if (Sound* s = sound(name)) Mix_PlayChannel(s->channel, s->chunk, loop ? -1 : 0);
}

void SdlAudio::stop(std::string_view name) {
    auto it = sounds_.find(name);
    // The channel check matters because Mix_HaltChannel takes -1 to mean all channels.
    if (open_ && it != sounds_.end() && it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
}

bool SdlAudio::playing(std::string_view name) {
    auto it = sounds_.find(name);
    if (!open_ || it == sounds_.end() || !it->second.chunk) return false;
    return Mix_Playing(it->second.channel) != 0 && Mix_GetChunk(it->second.channel) == it->second.chunk;
}

void SdlAudio::gain(std::string_view name, int value) {
    value = std::clamp(value, 0, 100);
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        sound(name);  // gives it its channel; the file loads now too
        // sound() may return nullptr, but it leaves an entry behind, so this lookup finds one.
        it = sounds_.find(name);
    }
    it->second.gain = value;
    // Multiplying before dividing keeps the fraction: 50 * 128 / 100 is 64.
    if (open_ && it->second.channel >= 0) Mix_Volume(it->second.channel, value * MIX_MAX_VOLUME / 100);
}

void SdlAudio::volume(int value) {
    if (open_) Mix_MasterVolume(std::clamp(value, 0, 100) * MIX_MAX_VOLUME / 100);
}

}  // namespace sl
