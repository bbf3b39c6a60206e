// The platform services over the browser: Web Audio, links in a new tab, the browser's language,
// the vibration API. Each is a thin call into web/library.js.
#pragma once

#include <string>

#include "platform/services.hpp"

namespace sl {

class WebAudio : public Audio {
public:
    void play(std::string_view name, bool loop) override;
    void stop(std::string_view name) override;
    bool playing(std::string_view name) override;
    void gain(std::string_view name, int value) override;
    void volume(int value) override;
};

class WebLinks : public Links {
public:
    void open_url(std::string_view url) override;  // http(s) only, in a new tab
};

class WebDevice : public Device {
public:
    // `forced` (from --lang) wins over the browser's preferred language.
    explicit WebDevice(std::string forced) : forced_(std::move(forced)) {}
    void set_output(int w, int h) {
        w_ = w;
        h_ = h;
    }
    std::string language() override;  // read once: pages rarely change it
    int display_w() override { return w_; }
    int display_h() override { return h_; }

private:
    std::string forced_, lang_;
    int w_ = 480, h_ = 640;
};

class WebVibration : public Vibration {
public:
    void vibrate(int effect) override;  // the effect's length in milliseconds
};

class WebPower : public Power {
public:
    void keep_awake() override {}  // a page cannot keep the screen on without a wake lock prompt
};

}  // namespace sl
