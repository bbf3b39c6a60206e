// Random play for the reliability tests: a player that taps whatever the screen offers, a checker
// of the progress grid's invariants run after every frame, and the trace of a session in the
// script runner's format, so that a failure replays with `second-look --headless --script`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/session.hpp"

namespace reltest {

// The rules the game keeps over the grid and the counters, checked after every frame. One
// checker follows one save directory: the found counts may never fall there until a reset.
class Checker {
public:
    // A new game started on the directory (launch, relaunch, or a restart of the game).
    void launched(sl::Game& g);
    // The save file was deleted (the reset of all progress): found counts start over.
    void progress_reset() { floor_.fill(0); }
    // Empty when every rule holds, else what broke.
    std::string check(sl::Game& g);

private:
    std::array<int, 50> floor_{};  // found count of each level seen so far
    // At the start of the current launch.
    int score0_ = 0, ok0_ = 0, no0_ = 0, hint0_ = 0, up0_ = 0, lose0_ = 0;
    // The current visit of the play screen.
    std::uint64_t visit_info_ = 0;
    int visit_level_ = 0;
    bool lives_rule_ = false;
    const sl::ScreenDef* last_screen_ = nullptr;
};

// The play button, the panels' next and retry, the level select's thumbnails.
std::vector<std::string> onward_buttons();

// How often the player does what. Zero switches an action off.
struct Profile {
    int tap_entity = 20;  // a live entity that takes presses or releases (buttons, spots)
    int tap_spot = 20;    // one of the ten difference spots, a few pixels off its centre
    int tap_photo = 12;   // anywhere on a photo: mostly misses
    int tap_any = 8;      // anywhere on the screen
    int drag = 6;         // a long press, moved about, released
    int back = 4;
    int wait = 12;  // let timers run (panels, popups, menus)
    int relaunch = 1;
    int device = 1;              // the advertising status or the device language changes
    int reset_yes_percent = 10;  // how often the reset question is answered yes
    // The buttons that lead on into play (the play button, the panels' next and retry), so
    // that a session spends most of its frames on levels rather than in the menus.
    int tap_onward = 14;
    std::vector<std::string> onward = onward_buttons();
};

// A valid save file with random progress (levels fresh, under way and completed), so that short
// sessions reach late levels, replays and the end of the game.
std::string random_save(std::mt19937_64& rng);

class Monkey {
public:
    Monkey(sl::Session& s, std::uint64_t seed, Profile p, Checker* checker);

    // One action; a dialog that is open is answered first. False once a check has failed.
    bool act();
    // Runs up to n frames (fewer when a dialog opens), checking after each.
    void frames(int n);

    const std::string& failure() const { return failure_; }
    std::string trace() const;  // the session so far as a script
    std::uint64_t frames_run() const { return frames_; }
    std::uint64_t saves() const { return saves_; }
    std::uint64_t checks() const { return checks_; }
    const std::vector<std::string>& urls() const { return urls_; }
    // What the saves were for: "find", "miss", "hint", "win", "settings", "score"; and "reset".
    const std::map<std::string, int>& events() const { return events_; }
    // Called after every frame with the number of saves it made (the crash test counts them).
    std::function<void(int)> on_saves;

private:
    void emit(std::string line) { trace_.push_back(std::move(line)); }
    void after_frame();
    void tap(int x, int y);
    void answer_dialog();
    void relaunch();
    bool blocked();
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    sl::Session& s_;
    std::mt19937_64 rng_;
    Profile p_;
    Checker* checker_;
    std::vector<std::string> trace_;
    std::vector<std::string> urls_;
    std::map<std::string, int> events_;
    std::string failure_;
    std::uint64_t frames_ = 0, saves_ = 0, checks_ = 0;
};

// Invariants of a save file read as text: every number whole and in range, the grid readable,
// ok / hint / up agreeing with the grid and the level statuses. Empty when it is sound.
std::string check_save_text(const std::string& text);

}  // namespace reltest
