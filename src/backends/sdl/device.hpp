// The desktop services: links, device language and display size, power saving and
// vibration (desktops have none; the call is only recorded).
#pragma once

#include <string>

#include "platform/services.hpp"

struct SDL_Renderer;

namespace sl {

class SdlLinks : public Links {
public:
    // Opens http(s) links in the browser through SDL (never a shell); refuses anything else.
    void open_url(std::string_view url) override;
};

// The language part of a locale name ("es" from "es_ES" or "es-ES"); empty when none.
std::string language_part(std::string_view locale);

class SdlDevice : public Device {
public:
    // `forced` (from --lang) wins over the system's preferred languages.
    explicit SdlDevice(std::string forced) : forced_(std::move(forced)) { refresh_language(); }
    void refresh_language();  // on start and when the system's locale changes
    void set_output(int w, int h) {
        w_ = w;
        h_ = h;
    }
    std::string language() override { return lang_; }
    int display_w() override { return w_; }
    int display_h() override { return h_; }

private:
    std::string forced_, lang_ = "en";
    int w_ = 480, h_ = 640;
};

class SdlPower : public Power {
public:
    void keep_awake() override;
};

class SdlVibration : public Vibration {
public:
    void vibrate(int effect) override;
};

}  // namespace sl
