// A headless game with the helpers of the advertising, rating and link scenarios: reaching the
// play screen, winning and losing a level by taps, and reading the logged platform calls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"

namespace sltest {

using nlohmann::json;
using sl::Game;
using sl::LevelRow;

inline const std::string kStore = "https://play.google.com/store/apps/details?id=";

struct Promo : Play {
    Game& G() { return g(); }
    std::string room() { return g().screen().name; }

    // Runs single frames until `done` holds; the number of frames run (-1: not within max).
    int until(const std::function<bool()>& done, int max = 2000) {
        for (int n = 0; n <= max; ++n) {
            if (done()) return n;
            if (s->wait(1) == 0) break;  // a dialog is open
        }
        return done() ? 0 : -1;
    }

    // Main menu, then the play button, up to the first frame of the play screen.
    void play_from_menu() {
        if (room() != "room_00_start") to_menu();
        s->tap(240, 300);
        ASSERT_GE(until([&] { return room() == "room_level"; }, 30), 0);
    }
    // A panel button (next, retry, menu), up to the new screen.
    void panel(const char* button) {
        run(std::string("tap @") + button + "\nwait 10\n");
        ASSERT_EQ(g().count("win_c") + g().count("youlose"), 0);
    }

    // Finds the five differences; returns in the frame after the fifth release.
    void win_taps() {
        const LevelRow* row = g().content.level(g().s.level);
        ASSERT_TRUE(row);
        for (auto [x, y] : row->spots) s->tap(x, y);
    }
    // Three misses on the upper photo, far from every difference.
    void lose_taps() {
        const LevelRow* row = g().content.level(g().s.level);
        ASSERT_TRUE(row);
        double best = -1, bx = 0, by = 0;
        for (int x = 20; x <= 460; x += 20) {
            for (int y = 20; y <= 230; y += 10) {
                double d = 1e9;
                for (auto [sx, sy] : row->spots) d = std::min(d, std::hypot(x - sx, y - sy));
                if (d > best) best = d, bx = x, by = y;
            }
        }
        for (int i = 0; i < 3; ++i) s->tap(bx, by);
    }

    // The platform calls of one kind ("ad", "banner", "url", ...) since that kind was last taken.
    std::vector<json> calls(const std::string& what) {
        for (json& c : s->log().take()) seen.push_back(std::move(c));
        std::vector<json> out, rest;
        for (json& c : seen) (c["what"] == what ? out : rest).push_back(std::move(c));
        seen = std::move(rest);
        return out;
    }
    std::vector<json> seen;
    static std::vector<std::string> names(const std::vector<json>& cs) {
        std::vector<std::string> out;
        for (const json& c : cs) out.push_back(c.value("call", c.value("url", std::string())));
        return out;
    }
    void expect_counters(const char* moment, int inter5, int addload, int addload2) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(g().s.inter5, inter5);
        EXPECT_EQ(g().s.addload, addload);
        EXPECT_EQ(g().s.addload2, addload2);
    }
};

using Strings = std::vector<std::string>;

}  // namespace sltest
