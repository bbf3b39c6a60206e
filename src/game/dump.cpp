/*
 * Builds a JSON snapshot of a Game and its call log, one section at a time, each under its own
 * key. Unset variables, a missing sprite and an absent dialog are written as null and not left
 * out, so a reader finds the same top-level keys in every dump.
 */
#include "game/dump.hpp"

#include <map>

#include "game/game.hpp"
#include "platform/recording.hpp"

namespace sl {

using nlohmann::json;

json dump(Game& g, CallLog& log) {
    json d = json::object();
    d["frame"] = g.frame();
    d["room"] = g.screen().name;
    d["ended"] = g.ended();

    json vars = json::object();
    for (const auto& named : GameState::kNamed) {
        const Var& v = g.s.*(named.var);
        // Null keeps a variable that was never set apart from one that holds 0.
        vars[named.name] = v.is_set() ? json(static_cast<int>(v)) : json(nullptr);
    }
    vars["score"] = g.score;
    vars["lives"] = g.lives;
    d["vars"] = std::move(vars);

    json nivel = json::array();
    // Starts at 1, so element 0 of the JSON array is nivel[1]. One flag covers the whole array:
    // its elements are all numbers or all null.
    for (size_t i = 1; i < g.s.nivel.size(); ++i) {
        nivel.push_back(g.s.nivel_set ? json(g.s.nivel[i]) : json(nullptr));
    }
    d["nivel"] = std::move(nivel);

    json grid = json::array();
    for (int r = 0; r < Grid::kRows; ++r) {
        json row = json::array();
        for (int c = 0; c < Grid::kCols; ++c) row.push_back(g.s.grid.get(r, c));
        grid.push_back(std::move(row));
    }
    d["grid"] = std::move(grid);

    std::map<std::string, int> counts;
    json entities = json::array();
    for (const Entity* e : g.entities()) {
        const std::string& kind = g.kind_name(e->kind);
        // A kind gets a count only when an entity of it is listed; a reader must take a missing
        // name as 0.
        ++counts[kind];
        entities.push_back(
            {{"kind", kind},
             {"x", e->x},
             {"y", e->y},
             {"sprite", e->sprite == kNoSprite ? json(nullptr) : json(g.sprites().at(e->sprite).name)},
             {"scale", e->scale},
             {"alpha", e->alpha},
             {"layer", e->layer}});
    }
    d["counts"] = counts;
    d["entities"] = std::move(entities);

    if (const auto& dlg = g.dialog()) {
        d["dialog"] = {{"type", dlg->type == Dialog::Type::Question ? "question" : "message"},
                       {"text", dlg->text},
                       {"default", dlg->default_yes ? "yes" : "no"}};
    } else {
        d["dialog"] = nullptr;
    }

    json regions = json::array();
    // Only extra views 1 and 2 are dumped, whether or not they are visible; the main view has its
    // own key below.
    for (int i = 1; i <= 2; ++i) {
        const Rect& r = g.views.v[static_cast<size_t>(i)].region;
        regions.push_back({r.x, r.y, r.w, r.h});
    }
    const Rect& main = g.views.main().region;
    d["views"] = {
        {"on", g.views.enabled}, {"regions", std::move(regions)}, {"main", {main.x, main.y, main.w, main.h}}};
    d["log"] = log.take();
    return d;
}

}  // namespace sl
