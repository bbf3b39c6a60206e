// Helpers shared by the options, language, statistics and credits scenarios.
#pragma once

#include <string>

#include "harness.hpp"

namespace sltest {

// The platform calls of a dump's log without their frame numbers, for exact comparison.
inline nlohmann::json calls(const nlohmann::json& log) {
    nlohmann::json out = nlohmann::json::array();
    for (nlohmann::json c : log) {
        c.erase("frame");
        out.push_back(std::move(c));
    }
    return out;
}

// Past the splash, then straight to a screen; the log is cleared.
inline void open_screen(Play& p, const std::string& screen) {
    p.to_menu();
    p.g().go_to(screen);
    p.s->wait(1);
    p.s->log().take();
}

inline int count(const nlohmann::json& d, const std::string& kind) {
    return d["counts"].contains(kind) ? d["counts"][kind].get<int>() : 0;
}

// The first entity of a kind in a dump (null when there is none).
inline nlohmann::json entity(const nlohmann::json& d, const std::string& kind) {
    for (const auto& e : d["entities"]) {
        if (e["kind"] == kind) return e;
    }
    return nullptr;
}

}  // namespace sltest
