// Recording services: each logs the game's calls (for the headless dump and for tests) and passes
// them on to a real service when it is given one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services.hpp"

namespace sl {

class CallLog {
public:
    std::function<std::uint64_t()> frame = [] { return std::uint64_t{0}; };
    void add(const char* what, nlohmann::json fields = nlohmann::json::object());
    // The calls since the last take, in order.
    nlohmann::json take();
    const nlohmann::json& peek() const { return log_; }

private:
    nlohmann::json log_ = nlohmann::json::array();
};

class RecordingAudio : public Audio {
public:
    RecordingAudio(CallLog& log, Audio* inner = nullptr) : log_(log), inner_(inner) {}
    void play(std::string_view sound, bool loop) override;
    void stop(std::string_view sound) override;
    bool playing(std::string_view sound) override;
    void gain(std::string_view sound, int value) override;
    void volume(int value) override;

private:
    CallLog& log_;
    Audio* inner_;
    std::set<std::string, std::less<>> looping_;  // without a real device: loops play until stopped
};

class RecordingIni : public IniStore {
public:
    RecordingIni(CallLog& log, IniStore& inner) : log_(log), inner_(inner) {}
    void open(std::string_view file) override;
    std::optional<std::string> read(std::string_view section, std::string_view key) const override;
    void write(std::string_view section, std::string_view key, std::string_view value) override;
    using IniStore::write;
    bool close() override;
    bool exists(std::string_view file) const override;
    bool remove(std::string_view file) override;
    void erase(std::string_view section, std::string_view key) override { inner_.erase(section, key); }
    IniHealth health() const override { return inner_.health(); }
    IniBackup back_up(std::string_view file) override { return inner_.back_up(file); }
    void warn(std::string_view text) override { inner_.warn(text); }
    void flush() override { inner_.flush(); }

private:
    CallLog& log_;
    IniStore& inner_;
    nlohmann::json keys_ = nlohmann::json::array();
};

class RecordingLinks : public Links {
public:
    RecordingLinks(CallLog& log, Links* inner = nullptr) : log_(log), inner_(inner) {}
    void open_url(std::string_view url) override;

private:
    CallLog& log_;
    Links* inner_;
};

class RecordingVibration : public Vibration {
public:
    RecordingVibration(CallLog& log, Vibration* inner = nullptr) : log_(log), inner_(inner) {}
    void vibrate(int effect) override;

private:
    CallLog& log_;
    Vibration* inner_;
};

class RecordingPower : public Power {
public:
    RecordingPower(CallLog& log, Power* inner = nullptr) : log_(log), inner_(inner) {}
    void keep_awake() override;

private:
    CallLog& log_;
    Power* inner_;
};

// A device whose language and display size are set by the caller (the script, or a backend).
class FixedDevice : public Device {
public:
    std::string lang = "en";
    int w = 480, h = 640;
    std::string language() override { return lang; }
    int display_w() override { return w; }
    int display_h() override { return h; }
};

class RecordingAds : public Ads {
public:
    RecordingAds(CallLog& log, Ads* inner = nullptr) : log_(log), inner_(inner) {}
    void init(std::string_view unit) override;
    void request() override;
    std::string status() override;
    void show() override;
    void banner_add(std::string_view unit, int size_code) override;
    int banner_w() override;
    int banner_h() override;
    void banner_move(int x, int y) override;
    void banner_remove() override;

    // A status that overrides the service's own from now on (the script's `ad` command).
    std::optional<std::string> forced_status;
    Ads* inner() const { return inner_; }  // what a backend draws the ads of

private:
    CallLog& log_;
    Ads* inner_;
};

}  // namespace sl
