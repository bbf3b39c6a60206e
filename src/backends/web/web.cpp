// The game in a web page, over the browser directly: a 2-D canvas for drawing, the browser's own
// image decoding, Web Audio, pointer events. The page (web/shell.js, web/library.js) does the
// browser's side; this file runs the frame loop: input queued by the page is served at the start
// of a frame, a capped accumulator runs the fixed 60 steps a second at the display's rate, and
// the frame is drawn only when its command list differs from the last one drawn. While the
// picture stands still the loop rests: the page calls it every 100 ms instead of every display
// frame, and the steps due since run in one batch, until input or a change wakes it.
#include "backends/web/web.hpp"

#include <emscripten.h>
#include <sl_web.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "backends/web/frame.hpp"
#include "backends/web/services.hpp"
#include "defs/defs.hpp"
#include "engine/frame_clock.hpp"
#include "game/art_density.hpp"
#include "game/dump.hpp"
#include "game/game.hpp"
#include "platform/house_ads.hpp"
#include "platform/ini.hpp"
#include "platform/recording.hpp"
#include "ui/pointer_router.hpp"
#include "ui/ui.hpp"

namespace sl {
namespace {

constexpr size_t kLogKeep = 10000;         // calls kept for the dump before older ones are dropped
constexpr std::uint64_t kImageKeep = 300;  // frames an undrawn image keeps its pixels
constexpr double kSplashMs = 2000;         // the splash the page shows before the game runs
constexpr double kCatchUp = 0.25;          // seconds of a held-up page made up in full
constexpr int kRestAfter = 12;             // frames not drawn before the loop rests

// The densest art the page draws. With the 3x art a 3x phone would fetch about 388 KB before
// the first puzzle is playable (its art: 48 KB at 1x, 112 KB at 2x, 184 KB at 3x), past the
// 320 KB the page is held to; with the 2x art it fetches 316 KB. So a 3x phone draws the 2x art,
// magnified 1.2 to 1.5 times (docs/web.md).
constexpr int kWebMostDensity = 2;

// The banner is 320 x 50 CSS pixels, whatever the screen's density.
HouseAds::Config ads_config(const Content& c) {
    HouseAds::Config cfg = house_ads_config(c.settings);
    cfg.density = sl_web_pixel_ratio();
    return cfg;
}

struct Input {
    enum class Type { Pointer, Key } type;
    int what = 0;
    double x = 0, y = 0;
};

struct WebApp {
    WebApp(const WebOptions& o, Content c, std::filesystem::path save)
        : content(std::move(c)),
          defs(build_defs(content)),
          store(std::move(save)),
          device(o.lang),
          house([] { return static_cast<std::int64_t>(emscripten_get_now()); }, ads_config(content)) {}

    Content content;
    std::unique_ptr<GameDefs> defs;

    CallLog log;
    WebAudio audio;
    RecordingAudio r_audio{log, &audio};
    FileIniStore store;
    RecordingIni r_ini{log, store};
    WebLinks links;
    RecordingLinks r_links{log, &links};
    WebVibration vibration;
    RecordingVibration r_vibration{log, &vibration};
    WebDevice device;
    HouseAds house;
    RecordingAds r_ads{log, &house};
    WebPower power;
    RecordingPower r_power{log, &power};
    Services services{r_audio, r_ini, r_links, r_vibration, device, r_ads, r_power};
    std::unique_ptr<Game> game;

    double last = 0;
    FrameClock clock;
    std::uint64_t frames = 0;
    std::vector<Input> input;
    PointerRouter router;
    DialogLayout dialog;
    FrameList frame, drawn;
    int out_w = 0, out_h = 0;  // the canvas's size at the last frame
    bool drawn_any = false, first_shown = false;
    int still = 0;  // frames in a row not drawn
    struct Slot {
        bool ready = false;
        bool failed = false;
        std::uint64_t used = 0;
    };
    std::vector<Slot> images;  // the page's images: sprite * 4 + density
    int prefetched_level = -1, kept_level = -1;

    DisplayLayout layout() const {
        int w = 0, h = 0;
        sl_web_canvas_size(&w, &h);
        // The game stands above the banner: in spare height below it, or shrunk while it shows.
        const HouseAds::Screen ads = house.screen();
        const bool bottom = ads.banner && ads.banner_y + ads.banner_h >= h - 1;
        return fit_display(w, h, bottom ? h - ads.banner_y : house.strip_h(), bottom,
                           ads.banner ? ads.banner_w : house.strip_w());
    }
    Fit fit() const { return layout().fit; }

    // Sprite id's art for `need` canvas pixels per sprite pixel, at the density the shared choice
    // gives (at most kWebMostDensity); a variant the page cannot load gives way to the 1x art.
    ImageRef image(int id, double need) {
        const std::string& file = game->sprites().at(id).file;
        const int k = pick_density(need, content.densities_of(file), kWebMostDensity);
        const ImageRef got = image_at(id, k);
        return got.state == ImageState::Failed && k > 1 ? image_at(id, 1) : got;
    }
    ImageRef image_at(int id, int k) {
        static_assert(sl::kMostDensity < 4);
        const int n = id * 4 + k;
        if (images.size() < game->sprites().size() * 4) images.resize(game->sprites().size() * 4);
        Slot& s = images[static_cast<size_t>(n)];
        s.used = frames;
        if (s.ready) return {ImageState::Ready, n};
        if (s.failed) return {ImageState::Failed, n};
        const std::string& file = game->sprites().at(id).file;
        if (file.empty()) return {ImageState::Failed, n};
        const int st = sl_web_image(n, density_file(file, k).c_str());
        s.ready = st == SL_WEB_ASSET_READY;
        s.failed = st == SL_WEB_ASSET_FAILED;
        return {s.ready ? ImageState::Ready : s.failed ? ImageState::Failed : ImageState::Loading, n};
    }
    // At the density the screen is drawn at now.
    void fetch(int id) { image(id, fit().scale); }

    const Sprite* level_photo(int n) const {
        const LevelRow* row = content.level(n);
        const SpriteId id = row ? game->sprites().find(row->image) : kNoSprite;
        return id == kNoSprite ? nullptr : &game->sprites().at(id);
    }

    // The art a screen starts with: its background and its placed kinds' first images.
    void prefetch_screen(std::string_view name) {
        const ScreenDef* s = defs->screens.find(name);
        if (!s) return;
        if (const SpriteId bg = game->sprites().find(s->background); bg != kNoSprite) fetch(bg);
        for (const Placement& p : s->layout) {
            const KindId k = defs->kinds.find(p.kind);
            if (k != kNoKind && defs->kinds.at(k).visible && defs->kinds.at(k).sprite != kNoSprite)
                fetch(defs->kinds.at(k).sprite);
        }
    }

    // Behind the splash, the main menu's and the play screen's art are fetched. On the main menu
    // the photo of the level Play opens is fetched and decoded, so the level opens at once; when a
    // level begins, the next three levels' photos are kept for offline play.
    void prefetch() {
        const std::string& room = game->screen().name;
        const int level = game->s.level;
        if (frames == 0) {
            prefetch_screen("room_00_start");
            prefetch_screen("room_level");
        }
        if (room == "room_00_start" && prefetched_level != level) {
            prefetched_level = level;
            if (const Sprite* s = level_photo(level)) fetch(game->sprites().find(s->name));
        }
        if (room == "room_level" && kept_level != level) {
            kept_level = level;
            for (int n = level + 1; n <= level + 3; ++n) {
                if (const Sprite* s = level_photo(n)) sl_web_keep(s->file.c_str());
            }
        }
    }

    void pointer(int what, double px, double py);
    void key(int k);
    bool tick();
    bool draw();
};

// what: 0 down, 1 move, 2 up; the point in canvas pixels.
void WebApp::pointer(int what, double px, double py) {
    const Fit f = fit();
    router.pointer(*game, house, dialog, r_links, what, f.logical_x(px), f.logical_y(py), px, py);
}

// 0 back, 1 enter.
void WebApp::key(int k) {
    PointerRouter::key(*game, house, k == 0, k == 1);
}

// Whether the frame was drawn.
bool WebApp::draw() {
    int w = 0, h = 0;
    sl_web_canvas_size(&w, &h);
    if (w != out_w || h != out_h) {
        // A new size (a turned phone, a resized window): the banner goes back to the bottom edge.
        out_w = w;
        out_h = h;
        house.anchor_banner(w, h);
    }
    const DisplayLayout l = layout();
    const Fit& f = l.fit;
    device.set_output(f.out_w, f.out_h);
    if (game->dialog()) {
        auto width = [](std::string_view s) {
            return sl_web_text_width(std::string(s).c_str(), font_size(kDialogFont));
        };
        dialog = layout_dialog(*game->dialog(), game->s.idioma, width, dialog_line_height());
    }
    build_frame(
        *game, l, &house, &dialog, [this](int id, double need) { return image(id, need); }, frame);
    const bool dirty = sl_web_take_dirty() != 0;
    if (drawn_any && !dirty && frame == drawn) return false;  // the picture has not changed
    std::vector<const char*> texts;
    texts.reserve(frame.texts.size());
    for (const std::string& t : frame.texts) texts.push_back(t.c_str());
    sl_web_draw(frame.cmds.data(), static_cast<int>(frame.cmds.size()), texts.data());
    std::swap(frame, drawn);
    // The page's own splash stays over the canvas until the game's first whole picture.
    if (!first_shown && !drawn.waiting) {
        sl_web_first_frame();
        first_shown = true;
    }
    drawn_any = true;
    return true;
}

bool WebApp::tick() {
    for (const Input& in : input) {
        if (in.type == Input::Type::Key)
            key(in.what);
        else
            pointer(in.what, in.x, in.y);
    }
    input.clear();
    if (game->ended()) return false;

    // A page is often held up for a moment (a script compiling, an image decoding, a slow phone):
    // such a gap, up to kCatchUp, is made up in full; only longer ones (a hidden tab) are capped.
    const double now = emscripten_get_now();
    double dt = (now - last) / 1000;
    last = now;
    int due = 0;
    if (dt > kCatchUp) dt = FrameClock::kMaxSteps * FrameClock::kStep;
    while (dt > 0) {
        const double slice = std::min(dt, FrameClock::kStep);
        due += clock.advance(slice);
        dt -= slice;
    }
    for (int n = 0; n < due; ++n) {
        // While a dialog or the interstitial card is open the game's frames are held.
        if (game->dialog() || game->ended() || house.screen().card) break;
        game->step();
    }
    if (game->dialog() || house.screen().card) clock.drop();
    if (game->ended()) return false;
    still = draw() ? 0 : still + 1;
    prefetch();
    if (log.peek().size() > kLogKeep) log.take();
    // Images not drawn for a while give their pixels back.
    if (frames % 60 == 0) {
        for (size_t i = 0; i < images.size(); ++i) {
            if (images[i].ready && frames - images[i].used > kImageKeep) {
                images[i].ready = false;
                sl_web_image_drop(static_cast<int>(i));
            }
        }
    }
    ++frames;
    return true;
}

WebApp* web_app = nullptr;

}  // namespace

int run_web(const WebOptions& opts) {
    std::optional<Content> content;
    try {
        // The page fetches images by address: none is in the file system to check.
        content = load_content(opts.assets, Content::ImageCheck::None);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "second-look: %s\n", e.what());
        return 2;
    }
    const std::filesystem::path save = opts.save_dir.empty() ? "/save" : opts.save_dir;
    std::error_code ec;
    std::filesystem::create_directories(save, ec);

    // Lives as long as the page: the loop below outlives this function.
    web_app = new WebApp(opts, std::move(*content), save);
    WebApp& app = *web_app;
    const std::uint64_t seed =
        opts.seed_given ? opts.seed : static_cast<std::uint64_t>(emscripten_get_now() * 1000);
    app.game = std::make_unique<Game>(*app.defs, app.content, app.services, seed);
    app.log.frame = [] { return web_app->game ? web_app->game->frame() : 0; };
    // Every change of the save directory is copied to the browser's lasting storage.
    app.store.on_disk_change = [] { sl_web_sync_save(); };
    const Fit f = app.fit();
    app.device.set_output(f.out_w, f.out_h);
    app.game->launch();
    // A second tab of the game plays from memory: the page says so in the player's language.
    if (!sl_web_holds_save())
        sl_web_tell_other_tab(text(Text::OtherTab, language_index(app.device.language())).c_str());
    // The page has shown the splash since its first paint: that time counts as the splash's own,
    // so the menu comes two seconds after the page opened, or at once if loading took longer.
    const int shown = static_cast<int>(std::min(sl_web_since_first_paint(), kSplashMs) / 1000 * kFrameRate);
    for (int n = 0; n < shown && !app.game->dialog() && !app.game->ended(); ++n) app.game->step();
    app.last = emscripten_get_now();
    sl_web_run();
    return 0;
}

}  // namespace sl

extern "C" EMSCRIPTEN_KEEPALIVE int sl_web_frame(void) {
    sl::WebApp& app = *sl::web_app;
    if (!app.tick()) {
        if (app.game->ended()) sl_web_quit();
        return SL_WEB_FRAME_STOP;
    }
    return app.still >= sl::kRestAfter ? SL_WEB_FRAME_REST : SL_WEB_FRAME_DISPLAY;
}

// The browser's back button: the back key, served in the next frame like the key itself.
extern "C" EMSCRIPTEN_KEEPALIVE void sl_web_back(void) {
    sl_web_key(0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void sl_web_key(int key) {
    if (!sl::web_app) return;
    sl::web_app->input.push_back({sl::Input::Type::Key, key, 0, 0});
    sl_web_wake();
}

extern "C" EMSCRIPTEN_KEEPALIVE void sl_web_pointer(int what, double x, double y) {
    if (!sl::web_app) return;
    sl::web_app->input.push_back({sl::Input::Type::Pointer, what, x, y});
    sl_web_wake();
}

// Where the game's 480 x 640 screen stands on the canvas: "[x, y, scale]" in canvas pixels, for
// browser tests that tap a screen point; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sl_web_fit(void) {
    static std::string out;
    if (!sl::web_app) return nullptr;
    const sl::Fit f = sl::web_app->fit();
    out = "[" + std::to_string(f.ox) + "," + std::to_string(f.oy) + "," + std::to_string(f.scale) + "]";
    return out.c_str();
}

// The headless runner's dump, for browser tests and bug reports; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sl_web_dump(void) {
    static std::string out;
    if (!sl::web_app || !sl::web_app->game) return nullptr;
    out = sl::dump(*sl::web_app->game, sl::web_app->log).dump();
    return out.c_str();
}
