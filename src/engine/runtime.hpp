// The 2-D runtime. One frame serves, for all entities, each kind of event before the next:
//   timers due; back key; presses (over an entity, then anywhere; then pointer leaving);
//   releases over an entity; releases anywhere; step; end step.
// Drawing is separate (render()), and never changes game state, so a headless run may skip it.
//
// Structure changes are deferred: a removed entity gets no further events and is swept out
// between events. A screen change asked for in a handler takes effect when that handler returns:
// the rest of the frame is not served to the old screen. A modal dialog stops the frame loop
// until answered; the answer runs as the asking handler's continuation.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.hpp"
#include "engine/entity.hpp"
#include "engine/kind.hpp"
#include "engine/random.hpp"
#include "engine/sprites.hpp"
#include "engine/view.hpp"

namespace sl {

// How far, in pixels of the 480 x 640 display, the pointer may stray from where it was pressed
// before its release stops being a tap. Display pixels, so the same on every device.
inline constexpr double kTapSlop = 10;

struct Pointer {
    bool pressed = false;         // went down this frame
    bool held = false;            // is down now
    bool released = false;        // went up this frame
    bool dragged = false;         // strayed beyond kTapSlop since its press: the release is no tap
    double x = 0, y = 0;          // on the screen area, through the view whose port holds it
    double dx = 0, dy = 0;        // on the 480 x 640 display
    double raw_x = 0, raw_y = 0;  // in device pixels
};

struct Dialog {
    enum class Type { Question, Message } type = Type::Question;
    std::string text;
    bool default_yes = true;  // what Enter answers; its button is the one drawn highlighted
};

// How a question takes the keys: Enter answers its default, the back key answers no unless the
// question has a back answer of its own.
struct AskKeys {
    bool default_yes = true;
    std::function<void(Runtime&)> on_back;  // the back key's answer, instead of no
};

class Runtime {
public:
    Runtime(const KindTable& kinds, const ScreenTable& screens, const SpriteTable& sprites,
            std::uint64_t seed = 1);
    virtual ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Start the game on the first screen: creation handlers, game-start handlers, screen start.
    void launch();
    // Run one frame. Does nothing while a dialog is open or after the game has ended.
    void step();
    // Build the draw list of what the screen shows now.
    const DrawList& render();

    // --- entities
    Entity& create(KindId kind, double x, double y);  // runs the creation handler at once
    Entity& create(std::string_view kind, double x, double y) { return create(kinds_.id(kind), x, y); }
    void destroy(Entity& e);
    void change_kind(Entity& e, KindId kind);  // keeps everything else; runs no handler
    void change_kind(Entity& e, std::string_view kind) { change_kind(e, kinds_.id(kind)); }
    int count(KindId kind) const;
    int count(std::string_view kind) const { return count(kinds_.id(kind)); }
    Entity* first(KindId kind);
    Entity* first(std::string_view kind) { return first(kinds_.id(kind)); }
    Entity* get(EntityId id);
    // Live entities of a kind, in creation order (a copy: safe to create or remove while using it).
    std::vector<Entity*> all(KindId kind);
    std::vector<Entity*> all(std::string_view kind) { return all(kinds_.id(kind)); }
    // Every live entity in creation order.
    std::vector<const Entity*> entities() const;
    bool over(const Entity& e, double x, double y) const;  // is (x, y) on the entity's art

    // --- screens
    void go_to(std::string_view screen);
    void restart_screen();
    void restart_game();
    void end_game();
    bool ended() const { return ended_; }
    const ScreenDef& screen() const { return *screen_; }

    // --- score and lives: the runtime's own counters, both 0 at a launch; a fall of lives from
    // above 0 to 0 or below runs LivesOut.
    int score = 0;
    int lives = 0;

    // --- input, applied at the start of the next frame. A frame takes at most one press or
    // release: whatever follows it waits for the next frame, so every tap is held at least one
    // frame and a press and its release are never served together.
    void input_down(double dx, double dy, double raw_x, double raw_y);
    void input_move(double dx, double dy, double raw_x, double raw_y);
    void input_up();
    void input_back();
    const Pointer& pointer() const { return pointer_; }

    // --- views
    Views views;

    // --- dialogs
    void ask(std::string text, std::function<void(Runtime&, bool)> then, AskKeys keys = {});
    void message(std::string text, std::function<void(Runtime&)> then = {});
    const std::optional<Dialog>& dialog() const { return dialog_; }
    void answer(bool yes);  // closes the open dialog and runs its continuation
    void answer_default();  // Enter: the open dialog's default answer
    void answer_back();     // the back key: a message's ok, a question's no or its own back answer

    // --- the rest
    Random& random() { return random_; }
    std::uint64_t frame() const { return frame_; }
    const KindTable& kinds() const { return kinds_; }
    const SpriteTable& sprites() const { return sprites_; }
    KindId kind(std::string_view name) const { return kinds_.id(name); }
    const std::string& kind_name(KindId k) const { return kinds_.at(k).name; }
    SpriteId sprite(std::string_view name) const { return sprites_.find(name); }

    // Draw helpers for Draw and DrawGui handlers.
    void draw_sprite(const Entity& e);
    void draw_image(SpriteId s, double x, double y, double scale = 1, double alpha = 1, Colour tint = kWhite);
    void draw_rect(double x, double y, double w, double h, Colour c, double alpha = 1);
    void draw_text(std::string_view font, double x, double y, std::string text, Colour c,
                   Align align = Align::Left, double scale = 1, double stroke = 0, double alpha = 1);

protected:
    // Called at a restart of the game, before the first screen is built again.
    virtual void on_restart_game() {}

private:
    struct PendingScreen {
        enum class What { None, Go, RestartScreen, RestartGame } what = What::None;
        const ScreenDef* target = nullptr;
    };
    struct InputEvent {
        enum class Type { Down, Move, Up, Back } type;
        double dx, dy, raw_x, raw_y;
    };

    void apply_input();
    // Each returns false once a screen change is pending (the rest of the frame is skipped).
    bool serve(Event ev, bool (*want)(const Runtime&, const Entity&) = nullptr);
    bool call(Event ev, Entity& e);
    bool run_timers();
    bool check_lives();
    void sweep();
    void apply_pending();
    void build_screen(const ScreenDef& s, bool game_start);
    void clear_screen(bool keep_persistent);
    void open_next_dialog();
    void close_dialog(const std::function<void(Runtime&)>& run);
    void dialogs_clear();

    const KindTable& kinds_;
    const ScreenTable& screens_;
    const SpriteTable& sprites_;
    Random random_;

    std::vector<std::unique_ptr<Entity>> entities_;  // creation order
    std::vector<std::vector<Entity*>> by_kind_;      // per kind, creation order
    std::vector<Entity*> scratch_;
    EntityId next_id_ = 1;
    bool needs_sweep_ = false;

    const ScreenDef* screen_ = nullptr;
    PendingScreen pending_;
    bool ended_ = false;
    std::uint64_t frame_ = 0;
    int lives_seen_ = 0;

    Pointer pointer_;
    std::vector<InputEvent> input_;
    bool back_pressed_ = false;
    double last_dx_ = 0, last_dy_ = 0, last_raw_x_ = 0, last_raw_y_ = 0;
    double press_dx_ = 0, press_dy_ = 0;
    bool down_ = false;

    std::optional<Dialog> dialog_;
    struct QueuedDialog {
        Dialog dialog;
        std::function<void(Runtime&, bool)> then;
        std::function<void(Runtime&)> on_back;
    };
    std::function<void(Runtime&, bool)> dialog_then_;
    std::function<void(Runtime&)> dialog_back_;
    std::deque<QueuedDialog> queued_dialogs_;

    DrawList draw_;
    bool drawing_gui_ = false;
};

}  // namespace sl
