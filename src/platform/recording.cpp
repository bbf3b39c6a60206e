/*
 * Turns calls on the platform services into JSON entries in a CallLog, adding each entry before
 * the call goes on to the wrapped service, so a log shared by several recorders keeps the order
 * the game called in. Plain queries such as playing, read, exists and status leave no entry.
 * Except for the INI store, which needs an inner one, the wrapped service may be null, and queries
 * then answer from local state or fixed values.
 */
#include "platform/recording.hpp"

namespace sl {

using nlohmann::json;

void CallLog::add(const char* what, json fields) {
    json entry = json::object();
    entry["frame"] = frame();
    entry["what"] = what;
    // Copied last, so a field called "frame" or "what" would replace the value set above. With
    // {"call": "show"} at frame 12, the entry holds frame 12, what "ad" and call "show".
    for (const auto& [k, v] : fields.items()) entry[k] = v;
    log_.push_back(std::move(entry));
}

json CallLog::take() {
    json out = std::move(log_);
    // A moved-from json is null, so without this peek() and a second take() would give null
    // instead of an empty array.
    log_ = json::array();
    return out;
}

void RecordingAudio::play(std::string_view sound, bool loop) {
    log_.add("sound", {{"name", sound}, {"loop", loop}});
    // One-shot sounds are not tracked, so without an inner device playing() reports false for them
    // at once. A set holds a repeated loop once, so one stop() ends it.
    if (loop) looping_.emplace(sound);
    if (inner_) inner_->play(sound, loop);
}

void RecordingAudio::stop(std::string_view sound) {
    log_.add("stop", {{"name", sound}});
    if (auto it = looping_.find(sound); it != looping_.end()) looping_.erase(it);
    if (inner_) inner_->stop(sound);
}

bool RecordingAudio::playing(std::string_view sound) {
    if (inner_) return inner_->playing(sound);
    return looping_.find(sound) != looping_.end();
}

void RecordingAudio::gain(std::string_view sound, int value) {
    log_.add("gain", {{"name", sound}, {"value", value}});
    if (inner_) inner_->gain(sound, value);
}

void RecordingAudio::volume(int value) {
    log_.add("volume", {{"value", value}});
    if (inner_) inner_->volume(value);
}

void RecordingIni::open(std::string_view file) {
    keys_ = json::array();
    inner_.open(file);
}

std::optional<std::string> RecordingIni::read(std::string_view section, std::string_view key) const {
    return inner_.read(section, key);
}

void RecordingIni::write(std::string_view section, std::string_view key, std::string_view value) {
    // A key written twice is listed twice.
    keys_.push_back(key);
    inner_.write(section, key, value);
}

bool RecordingIni::close() {
    // Logged before the inner close, so an entry doesn't mean the save succeeded. A session that
    // only erased keys logs nothing.
    if (!keys_.empty()) log_.add("save", {{"keys", keys_}});
    keys_ = json::array();
    return inner_.close();
}

bool RecordingIni::exists(std::string_view file) const {
    return inner_.exists(file);
}

bool RecordingIni::remove(std::string_view file) {
    log_.add("delete", {{"file", file}});
    return inner_.remove(file);
}

void RecordingLinks::open_url(std::string_view url) {
    log_.add("url", {{"url", url}});
    if (inner_) inner_->open_url(url);
}

void RecordingVibration::vibrate(int effect) {
    log_.add("vibrate", {{"effect", effect}});
    if (inner_) inner_->vibrate(effect);
}

void RecordingPower::keep_awake() {
    log_.add("power");
    if (inner_) inner_->keep_awake();
}

void RecordingAds::init(std::string_view unit) {
    log_.add("ad", {{"call", "init"}, {"unit", unit}});
    if (inner_) inner_->init(unit);
}

void RecordingAds::request() {
    log_.add("ad", {{"call", "request"}});
    if (inner_) inner_->request();
}

std::string RecordingAds::status() {
    // Wins even over a real inner service.
    if (forced_status) return *forced_status;
    return inner_ ? inner_->status() : "Not Ready";
}

void RecordingAds::show() {
    log_.add("ad", {{"call", "show"}});
    if (inner_) inner_->show();
}

void RecordingAds::banner_add(std::string_view unit, int size_code) {
    log_.add("banner", {{"call", "add"}, {"unit", unit}, {"size", size_code}});
    if (inner_) inner_->banner_add(unit, size_code);
}

int RecordingAds::banner_w() {
    return inner_ ? inner_->banner_w() : 320;
}
int RecordingAds::banner_h() {
    return inner_ ? inner_->banner_h() : 50;
}

void RecordingAds::banner_move(int x, int y) {
    log_.add("banner", {{"call", "move"}, {"x", x}, {"y", y}});
    if (inner_) inner_->banner_move(x, y);
}

void RecordingAds::banner_remove() {
    log_.add("banner", {{"call", "remove"}});
    if (inner_) inner_->banner_remove();
}

}  // namespace sl
