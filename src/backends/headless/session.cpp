#include "backends/headless/session.hpp"

#include "game/dump.hpp"

namespace sl {

Session::Session(const Content& content, const GameDefs& defs, std::filesystem::path save_dir,
                 std::uint64_t seed, std::string lang)
    : content_(content), defs_(defs), save_dir_(std::move(save_dir)), seed_(seed), file_store_(save_dir_) {
    device_.lang = std::move(lang);
    // Headless, the advertising status is the script's to set (`ad STATUS`); until then no
    // interstitial is ready, so a run does not depend on the simulated load's timing.
    ads_.forced_status = "Not Ready";
    start();
}

void Session::start() {
    game_ = std::make_unique<Game>(defs_, content_, services_, seed_);
    log_.frame = [this] { return game_ ? game_->frame() : 0; };
    game_->launch();
}

int Session::wait(int frames) {
    int n = 0;
    for (; n < frames && !game_->dialog() && !game_->ended(); ++n) {
        game_->step();
        ++frames_total_;
    }
    return n;
}

void Session::down(double x, double y) {
    px_ = x;
    py_ = y;
    game_->input_down(x, y, raw_x(x), raw_y(y));
}

void Session::move(double x, double y) {
    px_ = x;
    py_ = y;
    game_->input_move(x, y, raw_x(x), raw_y(y));
}

void Session::up() {
    game_->input_up();
}

void Session::tap(double x, double y) {
    down(x, y);
    wait(1);
    up();
    wait(1);
}

void Session::back() {
    game_->input_back();
    wait(1);
}

void Session::relaunch() {
    game_.reset();
    // A new process: the advertising service starts afresh too.
    house_ads_ = HouseAds([this] { return clock_ms(); }, house_ads_config(content_.settings));
    start();
}

nlohmann::json Session::dump() {
    return sl::dump(*game_, log_);
}

}  // namespace sl
