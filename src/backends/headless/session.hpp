// A game run without a window: the recording services on a save directory, the game, and the
// device state a script can change. Tests drive it directly; the script runner drives it by text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/ini.hpp"
#include "platform/recording.hpp"

namespace sl {

class Session {
public:
    Session(const Content& content, const GameDefs& defs, std::filesystem::path save_dir,
            std::uint64_t seed = 1, std::string lang = "en");

    Game& game() { return *game_; }
    CallLog& log() { return log_; }
    FixedDevice& device() { return device_; }
    RecordingAds& ads() { return ads_; }
    // The house-ads service behind the recording, on the frame clock (a frame is 1000/60 ms).
    HouseAds& house_ads() { return house_ads_; }
    const std::filesystem::path& save_dir() const { return save_dir_; }

    // Runs frames; stops early when a dialog opens. Returns the frames run.
    int wait(int frames);
    // Pointer at a display point of the 480 x 640 screen.
    void down(double x, double y);
    void move(double x, double y);
    void up();
    void tap(double x, double y);
    void back();
    // The game ends and starts again from its save file.
    void relaunch();
    nlohmann::json dump();

    std::uint64_t frames_total() const { return frames_total_; }

private:
    void start();
    double raw_x(double x) const { return x * device_.w / kScreenW; }
    double raw_y(double y) const { return y * device_.h / kScreenH; }
    std::int64_t clock_ms() const { return static_cast<std::int64_t>(frames_total_ * 1000 / kFrameRate); }

    const Content& content_;
    const GameDefs& defs_;
    std::filesystem::path save_dir_;
    std::uint64_t seed_;
    CallLog log_;
    RecordingAudio audio_{log_};
    FileIniStore file_store_;
    RecordingIni ini_{log_, file_store_};
    RecordingLinks links_{log_};
    RecordingVibration vibration_{log_};
    FixedDevice device_;
    HouseAds house_ads_{[this] { return clock_ms(); }, house_ads_config(content_.settings)};
    RecordingAds ads_{log_, &house_ads_};
    RecordingPower power_{log_};
    Services services_{audio_, ini_, links_, vibration_, device_, ads_, power_};
    std::unique_ptr<Game> game_;
    std::uint64_t frames_total_ = 0;
    double px_ = 0, py_ = 0;
};

}  // namespace sl
