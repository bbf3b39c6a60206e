// Kinds are behaviour: a named table of handlers. Screens are laid out from a table of placements.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/entity.hpp"
#include "engine/types.hpp"

namespace sl {

class Runtime;

enum class Event : int {
    Create,
    ScreenStart,
    GameStart,
    Step,
    EndStep,
    Timer0,
    Timer1,
    Timer2,
    Timer3,
    Timer4,
    Timer5,
    Timer6,
    Timer7,
    Press,       // the pointer went down over the entity
    Release,     // the pointer went up over the entity
    Leave,       // the pointer left the entity
    PressAny,    // the pointer went down anywhere
    ReleaseAny,  // the pointer went up anywhere
    Back,        // the device's back key
    LivesOut,    // lives fell from above 0 to 0 or below
    Draw,
    DrawGui,  // drawn over the screen, in display coordinates
    Count
};

inline constexpr int kEventCount = static_cast<int>(Event::Count);

inline Event timer_event(int i) {
    return static_cast<Event>(static_cast<int>(Event::Timer0) + i);
}

using Handler = std::function<void(Runtime&, Entity&)>;

struct KindDef {
    std::string name;
    std::array<Handler, kEventCount> on{};
    SpriteId sprite = kNoSprite;  // the image an entity of this kind starts with
    bool visible = true;          // drawn by default (its sprite), unless it has a Draw handler
    bool persistent = false;      // survives changes of screen
    int layer = 0;

    Handler& operator[](Event e) { return on[static_cast<size_t>(e)]; }
    const Handler& operator[](Event e) const { return on[static_cast<size_t>(e)]; }
};

// All kinds of the game. The order of the table is the serving order: within one event, kinds
// are served in table order, entities of one kind in creation order.
class KindTable {
public:
    KindId add(KindDef def);  // throws on a duplicate name
    KindId find(std::string_view name) const;
    KindId id(std::string_view name) const;  // throws when unknown
    const KindDef& at(KindId k) const { return kinds_[static_cast<size_t>(k)]; }
    KindDef& at(KindId k) { return kinds_[static_cast<size_t>(k)]; }
    int size() const { return static_cast<int>(kinds_.size()); }

private:
    std::vector<KindDef> kinds_;
    std::unordered_map<std::string, KindId> by_name_;
};

struct Placement {
    std::string kind;
    double x = 0, y = 0;
};

struct ScreenDef {
    std::string name;
    double width = kScreenW, height = kScreenH;  // the screen area
    Colour clear = 0x000000;
    std::string background;  // sprite drawn behind everything, at the area's top left
    std::string backdrop;    // art shown around the area on a wider or taller display
                             // (empty: the background's)
    const std::string& surround() const { return backdrop.empty() ? background : backdrop; }
    std::vector<Placement> layout;  // created in this order
};

class ScreenTable {
public:
    void add(ScreenDef s);
    const ScreenDef* find(std::string_view name) const;
    const ScreenDef& first() const { return screens_.front(); }  // the screen the game starts on
    const std::vector<ScreenDef>& all() const { return screens_; }

private:
    std::vector<ScreenDef> screens_;
};

}  // namespace sl
