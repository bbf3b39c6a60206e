/*
 * Stores kinds and screens by unique name; a duplicate throws before the table changes.
 */
#include "engine/kind.hpp"

#include <stdexcept>

namespace sl {

KindId KindTable::add(KindDef def) {
    if (by_name_.contains(def.name)) throw std::runtime_error("kind defined twice: " + def.name);
    // The id is the kind's index in kinds_, which at() relies on, so entries must never be removed
    // or reordered.
    const auto id = static_cast<KindId>(kinds_.size());
    // The name is copied here before def is moved from.
    by_name_.emplace(def.name, id);
    kinds_.push_back(std::move(def));
    return id;
}

KindId KindTable::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? kNoKind : it->second;
}

KindId KindTable::id(std::string_view name) const {
    const KindId k = find(name);
    if (k == kNoKind) throw std::runtime_error("unknown kind: " + std::string(name));
    return k;
}

void ScreenTable::add(ScreenDef s) {
    if (find(s.name)) throw std::runtime_error("screen defined twice: " + s.name);
    // Growing the vector can move its screens, so pointers from an earlier find() may dangle.
    screens_.push_back(std::move(s));
}

const ScreenDef* ScreenTable::find(std::string_view name) const {
    for (const ScreenDef& s : screens_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace sl
