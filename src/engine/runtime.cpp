/*
 * Owns the live entities, runs them through frames of timers, input and events, and turns what
 * they show into a draw list. step() folds queued input into one pointer state, then its phases
 * reach the kinds' handlers through call(), whose false result stops the frame. destroy() and
 * go_to() merely record what is wanted: sweep() frees marked entities between phases, and
 * apply_pending() switches screens at the end. entities_ owns the objects while by_kind_ holds raw
 * pointers to the same ones, both ordered by id. launch() must run before render(), which needs a
 * current screen.
 */
#include "engine/runtime.hpp"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace sl {

// A missing name is added as 0.0, so even reading through a non-const entity creates the field,
// and the const overload finds it afterwards.
double& Entity::num(std::string_view name) {
    for (auto& [k, v] : fields_) {
        if (k == name) return v;
    }
    fields_.emplace_back(std::string(name), 0.0);
    return fields_.back().second;
}

double Entity::num(std::string_view name) const {
    for (const auto& [k, v] : fields_) {
        if (k == name) return v;
    }
    // With NDEBUG defined the assert vanishes and an unset number simply reads as 0.
    assert(!"an entity's number read before it was ever set: a misspelt name?");
    return 0.0;
}

// The three tables are kept by reference and must outlive the runtime. by_kind_ gets its one
// bucket per kind here, which lets a kind id index it directly.
Runtime::Runtime(const KindTable& kinds, const ScreenTable& screens, const SpriteTable& sprites,
                 std::uint64_t seed)
    : kinds_(kinds), screens_(screens), sprites_(sprites), random_(seed) {
    by_kind_.resize(static_cast<size_t>(kinds_.size()));
}

Runtime::~Runtime() = default;

void Runtime::launch() {
    ended_ = false;
    build_screen(screens_.first(), true);
    // Acts on a screen change asked for by the first screen's own handlers, before any frame runs.
    apply_pending();
}

// ---------------------------------------------------------------- entities

Entity& Runtime::create(KindId kind, double x, double y) {
    if (kind < 0 || kind >= kinds_.size()) throw std::out_of_range("create: unknown kind");
    const KindDef& def = kinds_.at(kind);
    auto e = std::make_unique<Entity>();
    // Ids only grow, and the entity joins both lists before its Create handler runs, so entities
    // made inside that handler get later ids and later places. get() and change_kind() rely on
    // this order for their binary searches.
    e->id = next_id_++;
    e->kind = kind;
    e->x = x;
    e->y = y;
    e->sprite = def.sprite;
    e->visible = def.visible;
    e->layer = def.layer;
    // The object sits on the heap, so this reference stays good when entities_ grows during the
    // Create handler.
    Entity& ref = *e;
    entities_.push_back(std::move(e));
    by_kind_[static_cast<size_t>(kind)].push_back(&ref);
    if (def[Event::Create]) def[Event::Create](*this, ref);
    return ref;
}

// Only marks the entity. Its memory stays until sweep(), so lists of pointers being walked remain
// usable, and a second call does nothing.
void Runtime::destroy(Entity& e) {
    if (e.dead_) return;
    e.dead_ = true;
    needs_sweep_ = true;
}

void Runtime::change_kind(Entity& e, KindId kind) {
    if (e.dead_ || kind == e.kind) return;
    auto& from = by_kind_[static_cast<size_t>(e.kind)];
    from.erase(std::remove(from.begin(), from.end(), &e), from.end());
    auto& to = by_kind_[static_cast<size_t>(kind)];
    // Inserts by id rather than at the end, to keep the bucket in creation order: id 7 joining 2,
    // 5, 9 goes between 5 and 9.
    auto at =
        std::lower_bound(to.begin(), to.end(), e.id, [](const Entity* a, EntityId id) { return a->id < id; });
    to.insert(at, &e);
    e.kind = kind;
}

// Entities marked dead stay in their bucket until the next sweep, so they are skipped here, as in
// first() and all().
int Runtime::count(KindId kind) const {
    int n = 0;
    for (const Entity* e : by_kind_[static_cast<size_t>(kind)]) n += e->dead_ ? 0 : 1;
    return n;
}

Entity* Runtime::first(KindId kind) {
    for (Entity* e : by_kind_[static_cast<size_t>(kind)]) {
        if (!e->dead_) return e;
    }
    return nullptr;
}

Entity* Runtime::get(EntityId id) {
    // Erasing keeps the order of what remains, so entities_ is still sorted by id after a sweep.
    // An id that was swept, or is marked dead, gives null.
    auto it = std::lower_bound(entities_.begin(), entities_.end(), id,
                               [](const std::unique_ptr<Entity>& a, EntityId v) { return a->id < v; });
    if (it == entities_.end() || (*it)->id != id || (*it)->dead_) return nullptr;
    return it->get();
}

std::vector<Entity*> Runtime::all(KindId kind) {
    std::vector<Entity*> out;
    for (Entity* e : by_kind_[static_cast<size_t>(kind)]) {
        if (!e->dead_) out.push_back(e);
    }
    return out;
}

std::vector<const Entity*> Runtime::entities() const {
    std::vector<const Entity*> out;
    out.reserve(entities_.size());
    for (const auto& e : entities_) {
        if (!e->dead_) out.push_back(e.get());
    }
    return out;
}

bool Runtime::over(const Entity& e, double x, double y) const {
    if (e.sprite == kNoSprite) return false;
    const HitShape& h = sprites_.at(e.sprite).hit;
    // Brings the point into the sprite's unscaled space around its origin. At scale 2 with a
    // rectangle from -10 to 10, an offset of 19 becomes 9.5 and hits, while 20 becomes 10 and
    // misses, because the right and bottom edges are excluded.
    const double px = (x - e.x) / e.scale;
    const double py = (y - e.y) / e.scale;
    switch (h.type) {
        case HitShape::Type::None:
            return false;
        case HitShape::Type::Rect:
            return px >= h.l && px < h.r && py >= h.t && py < h.b;
        case HitShape::Type::Circle:
            return px * px + py * py < h.radius * h.radius;
    }
    return false;
}

void Runtime::sweep() {
    if (!needs_sweep_) return;
    needs_sweep_ = false;
    // The buckets go first: their test reads dead_ through raw pointers, which would dangle once
    // entities_ had freed the objects.
    for (auto& bucket : by_kind_) {
        bucket.erase(std::remove_if(bucket.begin(), bucket.end(), [](Entity* e) { return e->dead_; }),
                     bucket.end());
    }
    entities_.erase(std::remove_if(entities_.begin(), entities_.end(),
                                   [](const std::unique_ptr<Entity>& e) { return e->dead_; }),
                    entities_.end());
}

// ---------------------------------------------------------------- screens

void Runtime::go_to(std::string_view screen) {
    // The name is looked up at once, so an unknown screen throws at the call that asked for it.
    // Until it is applied, a later request replaces an earlier one.
    const ScreenDef* s = screens_.find(screen);
    if (!s) throw std::runtime_error("unknown screen: " + std::string(screen));
    pending_ = {PendingScreen::What::Go, s};
}

void Runtime::restart_screen() {
    pending_ = {PendingScreen::What::RestartScreen, nullptr};
}
void Runtime::restart_game() {
    pending_ = {PendingScreen::What::RestartGame, nullptr};
}
void Runtime::end_game() {
    ended_ = true;
}

// Frees the entities at once, so no pointer to a removed one may be used after this call.
// Persistent kinds survive a screen change or screen restart, but not a restart of the game.
void Runtime::clear_screen(bool keep_persistent) {
    for (auto& e : entities_) {
        if (!keep_persistent || !kinds_.at(e->kind).persistent) e->dead_ = true;
    }
    needs_sweep_ = true;
    sweep();
}

void Runtime::build_screen(const ScreenDef& s, bool game_start) {
    // Set before the layout is created, so Create handlers already see the new screen through
    // screen().
    screen_ = &s;
    views.reset();
    for (const Placement& p : s.layout) {
        create(kinds_.id(p.kind), p.x, p.y);
        // A Create handler has asked for another screen, so the rest of this layout is abandoned
        // and the loop in apply_pending() takes over.
        if (pending_.what != PendingScreen::What::None) return;
    }
    sweep();
    if (game_start && !serve(Event::GameStart)) return;
    if (!serve(Event::ScreenStart)) return;
    check_lives();
}

void Runtime::apply_pending() {
    while (pending_.what != PendingScreen::What::None && !ended_) {
        // The request is copied and cleared before building, so a new one made by the handlers of
        // the screen being built is kept and served by the next turn of the loop.
        const PendingScreen p = pending_;
        pending_ = {};
        if (p.what == PendingScreen::What::RestartGame) {
            clear_screen(false);
            dialogs_clear();
            on_restart_game();
            score = 0;
            lives = 0;
            // Kept equal to lives, so that resetting the counter does not look like a fall and run
            // LivesOut.
            lives_seen_ = lives;
            build_screen(screens_.first(), true);
        } else {
            const ScreenDef* target = p.what == PendingScreen::What::Go ? p.target : screen_;
            clear_screen(true);
            build_screen(*target, false);
        }
        sweep();
    }
}

// ---------------------------------------------------------------- the frame

void Runtime::input_down(double dx, double dy, double raw_x, double raw_y) {
    input_.push_back({InputEvent::Type::Down, dx, dy, raw_x, raw_y});
}
void Runtime::input_move(double dx, double dy, double raw_x, double raw_y) {
    input_.push_back({InputEvent::Type::Move, dx, dy, raw_x, raw_y});
}
void Runtime::input_up() {
    input_.push_back({InputEvent::Type::Up, 0, 0, 0, 0});
}
void Runtime::input_back() {
    input_.push_back({InputEvent::Type::Back, 0, 0, 0, 0});
}

// Consumes queued events up to and including the first press or release. With Down, Move, Up
// queued, one frame takes Down and the next takes Move and Up. Several back events taken in one
// frame count as one.
void Runtime::apply_input() {
    pointer_.pressed = false;
    pointer_.released = false;
    back_pressed_ = false;
    size_t used = 0;
    for (; used < input_.size(); ++used) {
        const InputEvent& ev = input_[used];
        // A Down while already down is no edge and is handled as a move; an Up while already up
        // changes nothing.
        const bool edge =
            (ev.type == InputEvent::Type::Down && !down_) || (ev.type == InputEvent::Type::Up && down_);
        // Past this frame's press or release, everything waits for the next frame.
        if (pointer_.pressed || pointer_.released) break;
        switch (ev.type) {
            case InputEvent::Type::Down:
            case InputEvent::Type::Move:
                last_dx_ = ev.dx, last_dy_ = ev.dy, last_raw_x_ = ev.raw_x, last_raw_y_ = ev.raw_y;
                if (edge) {
                    pointer_.pressed = true;
                    pointer_.dragged = false;
                    press_dx_ = ev.dx, press_dy_ = ev.dy;
                    down_ = true;
                } else if (down_) {
                    const double mx = ev.dx - press_dx_, my = ev.dy - press_dy_;
                    // Squared distances avoid a root. A stray of (6, 8) gives 100, which is not
                    // above 10 * 10 and is still a tap; (7, 8) gives 113 and is a drag. The flag
                    // then holds until the next press, even if the pointer comes back.
                    if (mx * mx + my * my > kTapSlop * kTapSlop) pointer_.dragged = true;
                }
                break;
            case InputEvent::Type::Up:
                if (edge) pointer_.released = true;
                down_ = false;
                break;
            case InputEvent::Type::Back:
                back_pressed_ = true;
                break;
        }
    }
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(used));
    pointer_.held = down_;
    pointer_.dx = last_dx_;
    pointer_.dy = last_dy_;
    pointer_.raw_x = last_raw_x_;
    pointer_.raw_y = last_raw_y_;
    // The view is chosen again each frame, even without new input, so x and y follow a view that
    // changes under a still pointer.
    const View& v = views.at(last_dx_, last_dy_);
    pointer_.x = v.to_area_x(last_dx_);
    pointer_.y = v.to_area_y(last_dy_);
}

// The kind is read at the moment of the call, so an entity whose kind changed earlier in the batch
// gets its new kind's handler, or none. A dead entity returns true, since skipping it is no reason
// to stop the frame.
bool Runtime::call(Event ev, Entity& e) {
    if (e.dead_) return true;
    const Handler& h = kinds_.at(e.kind)[ev];
    if (h) h(*this, e);
    return pending_.what == PendingScreen::What::None && !ended_;
}

// Serves in kind order, then creation order. The filter runs just before each handler, so it sees
// whatever earlier handlers in the batch moved or changed.
bool Runtime::serve(Event ev, bool (*want)(const Runtime&, const Entity&)) {
    // Snapshot first: entities created while serving join from the next event on.
    scratch_.clear();
    for (KindId k = 0; k < kinds_.size(); ++k) {
        if (!kinds_.at(k)[ev]) continue;
        for (Entity* e : by_kind_[static_cast<size_t>(k)]) scratch_.push_back(e);
    }
    if (scratch_.empty()) return true;
    std::vector<Entity*> batch;
    // The list moves into a local, leaving scratch_ free for reuse while handlers run.
    batch.swap(scratch_);
    bool ok = true;
    for (Entity* e : batch) {
        if (e->dead_ || (want && !want(*this, *e))) continue;
        if (!call(ev, *e)) {
            ok = false;
            break;
        }
    }
    batch.clear();
    // Clearing keeps the capacity, so the larger buffer is handed back and later events need not
    // allocate again.
    if (scratch_.capacity() < batch.capacity()) scratch_.swap(batch);
    sweep();
    return ok;
}

bool Runtime::run_timers() {
    struct Due {
        Entity* e;
        int timer;
    };
    std::vector<Due> due;
    for (KindId k = 0; k < kinds_.size(); ++k) {
        for (Entity* e : by_kind_[static_cast<size_t>(k)]) {
            for (int i = 0; i < kTimers; ++i) {
                int& t = e->timer[static_cast<size_t>(i)];
                // A timer set to 3 fires on the third countdown, then rests at -1. All counters
                // are lowered before any handler runs, so a timer set by a timer handler starts
                // counting in the next frame.
                if (t > 0 && --t == 0) {
                    t = -1;
                    due.push_back({e, i});
                }
            }
        }
    }
    // Fire by timer number, then in serving order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.timer < b.timer; });
    for (const Due& d : due) {
        if (!call(timer_event(d.timer), *d.e)) return false;
    }
    sweep();
    return true;
}

// Going from 1 to 0, or from 3 to -1, fires once; going from 0 to -1 does not. The new value is
// stored before serving, so the same fall is not reported again.
bool Runtime::check_lives() {
    const bool fell = lives_seen_ > 0 && lives <= 0;
    lives_seen_ = lives;
    if (fell) return serve(Event::LivesOut);
    return true;
}

namespace {
bool pointer_over(const Runtime& rt, const Entity& e) {
    return rt.over(e, rt.pointer().x, rt.pointer().y);
}
}  // namespace

void Runtime::step() {
    // Checked only at the start: a dialog opened by a handler lets the current frame finish. While
    // it is open, timers and the frame count stand still and input stays queued.
    if (ended_ || dialog_) return;
    ++frame_;
    apply_input();
    const Pointer& p = pointer_;
    // Each phase stops the frame when it asks for another screen.
    bool ok = run_timers() && check_lives();
    if (ok && back_pressed_) ok = serve(Event::Back) && check_lives();
    if (ok && p.pressed) ok = serve(Event::Press, pointer_over) && serve(Event::PressAny) && check_lives();
    if (ok) {
        // Pointer leaving: entities the pointer was over at the last check and is not now.
        scratch_.clear();
        for (KindId k = 0; k < kinds_.size(); ++k) {
            if (!kinds_.at(k)[Event::Leave]) continue;
            for (Entity* e : by_kind_[static_cast<size_t>(k)]) scratch_.push_back(e);
        }
        std::vector<Entity*> batch;
        batch.swap(scratch_);
        for (Entity* e : batch) {
            if (e->dead_) continue;
            const bool now = over(*e, p.x, p.y);
            const bool left = e->hover_ && !now;
            // Stored for every entity checked, before its handler runs, so Leave fires once per
            // exit. An entity moving away from a still pointer counts as an exit too.
            e->hover_ = now;
            if (left && !call(Event::Leave, *e)) {
                ok = false;
                break;
            }
        }
        sweep();
    }
    if (ok && p.released) ok = serve(Event::Release, pointer_over) && check_lives();
    if (ok && p.released) ok = serve(Event::ReleaseAny) && check_lives();
    if (ok) ok = serve(Event::Step) && check_lives();
    if (ok) ok = serve(Event::EndStep) && check_lives();
    apply_pending();
}

// ---------------------------------------------------------------- dialogs

void Runtime::ask(std::string text, std::function<void(Runtime&, bool)> then, AskKeys keys) {
    queued_dialogs_.push_back({Dialog{Dialog::Type::Question, std::move(text), keys.default_yes},
                               std::move(then), std::move(keys.on_back)});
    // With a dialog already open, the new one waits its turn in the queue.
    if (!dialog_) open_next_dialog();
}

void Runtime::message(std::string text, std::function<void(Runtime&)> then) {
    std::function<void(Runtime&, bool)> k;
    // An empty continuation is left unwrapped: a lambda around it would test as set, and calling
    // it would throw.
    if (then) k = [then = std::move(then)](Runtime& rt, bool) { then(rt); };
    queued_dialogs_.push_back({Dialog{Dialog::Type::Message, std::move(text)}, std::move(k), {}});
    if (!dialog_) open_next_dialog();
}

void Runtime::open_next_dialog() {
    if (queued_dialogs_.empty()) return;
    QueuedDialog& q = queued_dialogs_.front();
    dialog_ = std::move(q.dialog);
    dialog_then_ = std::move(q.then);
    dialog_back_ = std::move(q.on_back);
    queued_dialogs_.pop_front();
}

void Runtime::dialogs_clear() {
    dialog_.reset();
    dialog_then_ = nullptr;
    dialog_back_ = nullptr;
    queued_dialogs_.clear();
}

// The open dialog is cleared before its continuation runs, so the continuation can ask again. If B
// is queued when A's continuation asks C, C goes to the back and B opens. The caller must pass a
// function of its own, as the stored ones are emptied here before the call.
void Runtime::close_dialog(const std::function<void(Runtime&)>& run) {
    dialog_.reset();
    dialog_then_ = nullptr;
    dialog_back_ = nullptr;
    if (run) run(*this);
    sweep();
    check_lives();
    if (!dialog_) open_next_dialog();
    apply_pending();
}

void Runtime::answer(bool yes) {
    if (!dialog_) return;
    auto then = std::move(dialog_then_);
    close_dialog([&then, yes](Runtime& rt) {
        if (then) then(rt, yes);
    });
}

void Runtime::answer_default() {
    if (dialog_) answer(dialog_->default_yes);
}

void Runtime::answer_back() {
    if (!dialog_) return;
    if (!dialog_back_) {
        // Without a back answer, this gives yes for a message and no for a question.
        answer(dialog_->type == Dialog::Type::Message);
        return;
    }
    // Moved out first, since close_dialog() empties dialog_back_ before running what it was given.
    // The question's ordinary continuation is dropped without being called.
    auto back = std::move(dialog_back_);
    close_dialog(back);
}

// ---------------------------------------------------------------- drawing

const DrawList& Runtime::render() {
    draw_.clear();
    std::vector<Entity*> order;
    order.reserve(entities_.size());
    for (auto& e : entities_) {
        if (!e->dead_) order.push_back(e.get());
    }
    // Larger layers first, so a smaller layer is drawn in front; ties in creation order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entity* a, const Entity* b) { return a->layer > b->layer; });
    drawing_gui_ = false;
    // Goes into the list first and so lies behind every entity. A background name the sprite table
    // lacks draws nothing.
    if (!screen_->background.empty()) {
        const SpriteId bg = sprites_.find(screen_->background);
        if (bg != kNoSprite) draw_image(bg, 0, 0);
    }
    for (Entity* e : order) {
        // A Draw handler replaces the default drawing and runs even when the entity is not
        // visible, so it must test visible itself if that matters.
        const Handler& h = kinds_.at(e->kind)[Event::Draw];
        if (h) {
            h(*this, *e);
        } else if (e->visible) {
            draw_sprite(*e);
        }
    }
    // From here the draw helpers append to the gui list. This pass goes by kind, not layer, and
    // walks the buckets directly, so its handlers must not create entities or change kinds.
    drawing_gui_ = true;
    for (KindId k = 0; k < kinds_.size(); ++k) {
        const Handler& h = kinds_.at(k)[Event::DrawGui];
        if (!h) continue;
        for (Entity* e : by_kind_[static_cast<size_t>(k)]) {
            if (!e->dead_) h(*this, *e);
        }
    }
    drawing_gui_ = false;
    return draw_;
}

void Runtime::draw_sprite(const Entity& e) {
    if (e.sprite == kNoSprite) return;
    draw_image(e.sprite, e.x, e.y, e.scale, e.alpha, e.tint);
}

void Runtime::draw_image(SpriteId s, double x, double y, double scale, double alpha, Colour tint) {
    DrawCmd c;
    c.type = DrawCmd::Type::Image;
    c.sprite = s;
    c.x = x;
    c.y = y;
    c.scale = scale;
    c.alpha = alpha;
    c.tint = tint;
    (drawing_gui_ ? draw_.gui : draw_.world).push_back(std::move(c));
}

void Runtime::draw_rect(double x, double y, double w, double h, Colour col, double alpha) {
    DrawCmd c;
    c.type = DrawCmd::Type::Rect;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.tint = col;
    c.alpha = alpha;
    (drawing_gui_ ? draw_.gui : draw_.world).push_back(std::move(c));
}

void Runtime::draw_text(std::string_view font, double x, double y, std::string text, Colour col, Align align,
                        double scale, double stroke, double alpha) {
    DrawCmd c;
    c.type = DrawCmd::Type::Text;
    c.x = x;
    c.y = y;
    c.scale = scale;
    c.alpha = alpha;
    c.stroke = stroke;
    c.tint = col;
    c.text = std::move(text);
    // Copied, because the command outlives this call and the viewed characters may not.
    c.font = std::string(font);
    c.align = align;
    (drawing_gui_ ? draw_.gui : draw_.world).push_back(std::move(c));
}

}  // namespace sl
