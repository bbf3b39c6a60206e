/*
 * Passes the game's sound, link, language and vibration requests on to the page's sl_web calls.
 * Sound calls that carry a name do nothing, or answer false, unless the name passes one shared
 * check, and sound levels are clamped to 0 to 100. The language is worked out on first use and
 * then kept.
 */
#include "backends/web/services.hpp"

#include <sl_web.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sl {
namespace {

// Sound names are plain words: nothing that could step out of the sounds folder.
bool plain_name(std::string_view s) {
    // Allows 1 to 63 characters; a dot fails, so "door.ogg" is refused while "door" passes.
    return !s.empty() && s.size() < 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

void WebAudio::play(std::string_view name, bool loop) {
    // The copy into a string supplies the ending zero that a string_view need not have.
    if (plain_name(name)) sl_web_audio_play(std::string(name).c_str(), loop ? 1 : 0);
}

void WebAudio::stop(std::string_view name) {
    if (plain_name(name)) sl_web_audio_stop(std::string(name).c_str());
}

bool WebAudio::playing(std::string_view name) {
    return plain_name(name) && sl_web_audio_playing(std::string(name).c_str()) != 0;
}

void WebAudio::gain(std::string_view name, int value) {
    if (plain_name(name)) sl_web_audio_gain(std::string(name).c_str(), std::clamp(value, 0, 100));
}

void WebAudio::volume(int value) {
    sl_web_audio_volume(std::clamp(value, 0, 100));
}

void WebLinks::open_url(std::string_view url) {
    const std::string u(url);
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
        std::fprintf(stderr, "second-look: not opening '%s': only web links are opened\n", u.c_str());
        return;
    }
    sl_web_open_url(u.c_str());
}

std::string WebDevice::language() {
    // A forced language is returned as given, neither cut nor lowercased.
    if (!forced_.empty()) return forced_;
    if (lang_.empty()) {
        char buf[32] = {};
        const int n = sl_web_language(buf, sizeof buf);
        // The cap at 31 keeps the copy inside buf if n is larger.
        lang_ = n > 0 ? std::string(buf, static_cast<size_t>(std::min(n, 31))) : std::string("en");
        // The browser gives a tag ("ru-RU", "zh-Hans-CN"); the game wants its language part, as
        // the desktop takes it from the system's locale.
        lang_ = lang_.substr(0, lang_.find_first_of("-_"));
        for (char& c : lang_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A tag such as "-x" is cut to nothing; "en" also keeps the cache from staying empty.
        if (lang_.empty()) lang_ = "en";
    }
    return lang_;
}

void WebVibration::vibrate(int effect) {
    sl_web_vibrate(effect);
}

}  // namespace sl
