/*
 * Provides links, language, power and vibration on the desktop, mostly through SDL.
 * refresh_language() settles lang_ in order: the forced language, then the first preferred locale
 * that language_part() can read, then English.
 */
#include "backends/sdl/device.hpp"

#include <SDL.h>

#include <iostream>

namespace sl {

void SdlLinks::open_url(std::string_view url) {
    const std::string u(url);
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
        std::cerr << "second-look: not opening '" << u << "': only web links are opened\n";
        return;
    }
    if (SDL_OpenURL(u.c_str()) != 0)
        std::cerr << "second-look: cannot open " << u << ": " << SDL_GetError() << "\n";
}

std::string language_part(std::string_view locale) {
    std::string out;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return {};
        out += c;
    }
    // Two or three letters make a language: "es_ES" stops at the underscore and gives "es", while
    // "C" is too short and gives an empty string.
    return out.size() >= 2 && out.size() <= 3 ? out : std::string();
}

void SdlDevice::refresh_language() {
    if (!forced_.empty()) {
        lang_ = forced_;
        return;
    }
    lang_ = "en";
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return;
    // SDL ends the list with an entry whose language is null.
    for (SDL_Locale* l = list; l->language; ++l) {
        if (std::string part = language_part(l->language); !part.empty()) {
            lang_ = part;
            break;
        }
    }
    SDL_free(list);
}

void SdlPower::keep_awake() {
    SDL_DisableScreenSaver();
}

void SdlVibration::vibrate(int) {}

}  // namespace sl
