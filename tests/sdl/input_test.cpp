// The window's input on SDL's dummy video driver: events made here go through the window mode's
// own handling into the game, through the letterbox of an 800 x 640 window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "backends/sdl/window_app.hpp"
#include "harness.hpp"

using namespace sl;

namespace {

class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 800, 640, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        app = std::make_unique<WindowApp>(opts, sltest::content(), dir.path(), window, renderer);
        app->draw = std::make_unique<Renderer>(renderer, app->content.dir);
        app->game = std::make_unique<Game>(*app->defs, app->content, app->services, 1);
        app->game->launch();
        for (int i = 0; i < 150; ++i) app->game->step();
        ASSERT_EQ(g().screen().name, "room_00_start");
    }
    void TearDown() override {
        app.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Game& g() { return *app->game; }

    // A finger at a point of the 800 x 640 window.
    void finger(Uint32 type, SDL_FingerID id, double px, double py) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = static_cast<float>(px / 800);
        e.tfinger.y = static_cast<float>(py / 640);
        app->event(e);
    }
    void mouse(Uint32 type, double px, double py, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(px);
        e.button.y = static_cast<int>(py);
        app->event(e);
    }
    void key(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        app->event(e);
    }

    // A point of the 480 x 640 screen in window pixels, through the letterbox as it is now.
    double wx(double x) const { return app->fit().out_x(x); }
    double wy(double y) const { return app->fit().out_y(y); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) g().step();
    }
    void open(const char* screen) {
        g().go_to(screen);
        g().step();
        ASSERT_EQ(g().screen().name, screen);
    }

    WindowOptions opts;
    sltest::TempDir dir;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WindowApp> app;
};

TEST_F(WindowInput, TouchesReachTheGameThroughTheLetterbox) {
    finger(SDL_FINGERDOWN, 7, 400, 440);
    g().step();
    EXPECT_TRUE(g().pointer().pressed);
    EXPECT_NEAR(g().pointer().dx, 240, 0.01);  // the bars are 160 pixels wide
    EXPECT_NEAR(g().pointer().dy, 440, 0.01);
    EXPECT_NEAR(g().pointer().raw_x, 400, 0.01);  // device pixels

    // The mouse event SDL makes up from that touch, and a second finger, change nothing.
    mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 8, 700, 100);
    finger(SDL_FINGERUP, 8, 700, 100);
    g().step();
    EXPECT_TRUE(g().pointer().held);
    EXPECT_NEAR(g().pointer().dx, 240, 0.01);

    finger(SDL_FINGERMOTION, 7, 420, 450);
    finger(SDL_FINGERUP, 7, 420, 450);
    g().step();
    EXPECT_TRUE(g().pointer().released);
    EXPECT_NEAR(g().pointer().dx, 260, 0.01);
    EXPECT_NEAR(g().pointer().dy, 450, 0.01);
}

TEST_F(WindowInput, APressOnABarIsNobodys) {
    mouse(SDL_MOUSEBUTTONDOWN, 80, 300);
    g().step();
    EXPECT_FALSE(g().pointer().pressed);
    mouse(SDL_MOUSEBUTTONUP, 80, 300);
    g().step();
    EXPECT_FALSE(g().pointer().released);
}

TEST_F(WindowInput, BackKeyAsksAndTheDialogAnswersToKeysAndButtons) {
    key(SDL_SCANCODE_AC_BACK);
    g().step();
    ASSERT_TRUE(g().dialog());
    key(SDL_SCANCODE_ESCAPE);  // no
    EXPECT_FALSE(g().dialog());
    EXPECT_FALSE(g().ended());

    key(SDL_SCANCODE_ESCAPE);
    g().step();
    ASSERT_TRUE(g().dialog());
    app->dialog = app->draw->dialog_layout(g());
    const Rect yes = app->dialog.buttons.at(0).box;
    const double x = 160 + yes.x + yes.w / 2, y = yes.y + yes.h / 2;
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x + 300, y);  // released off the button: no answer
    EXPECT_TRUE(g().dialog());
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    EXPECT_FALSE(g().dialog());
    EXPECT_TRUE(g().ended());  // yes: the game ends
}

TEST_F(WindowInput, AClickWhoseDownAndUpArriveTogetherLastsTwoFrames) {
    g().s.level = 1;
    open("room_level");
    // Five quick clicks, one on each difference, each down and up between the same two frames.
    for (int k = 1; k <= 5; ++k) {
        const auto [x, y] = sltest::spot(1, k);
        mouse(SDL_MOUSEBUTTONDOWN, wx(x), wy(y));
        mouse(SDL_MOUSEBUTTONUP, wx(x), wy(y));
        g().step();
        EXPECT_TRUE(g().pointer().pressed);
        EXPECT_FALSE(g().pointer().released);
        g().step();
        EXPECT_TRUE(g().pointer().released);
        steps(30);
        EXPECT_EQ(g().s.ok, k);
    }
    // Quick touches likewise.
    g().s.level = 2;
    open("room_level");
    for (int i = 1; i <= 3; ++i) {
        finger(SDL_FINGERDOWN, 3, wx(240), wy(20));
        finger(SDL_FINGERUP, 3, wx(240), wy(20));
        steps(6);
        EXPECT_EQ(g().lives, 3 - i);
    }
}

TEST_F(WindowInput, ASwipeIsNoTapWhateverTheWindowScale) {
    // 8 screen pixels stay a tap, 16 do not, however many window pixels that makes.
    struct Case {
        int window_w, window_h;
        double move;
        bool tap;
    };
    for (const Case c : {Case{800, 640, 16, false}, Case{800, 640, 8, true}, Case{1600, 1280, 16, false},
                         Case{1600, 1280, 8, true}}) {
        SCOPED_TRACE(testing::Message() << c.window_w << " " << c.move);
        SDL_SetWindowSize(window, c.window_w, c.window_h);
        for (int col = 0; col < 8; ++col) g().s.grid.set(0, col, 0);  // level 1 afresh
        g().s.level = 1;
        open("room_level");
        // The banner takes the bottom strip: the screen is fitted a little smaller than the window.
        ASSERT_NEAR(app->fit().scale, c.window_w / 800.0, 0.1 * c.window_w / 800.0);
        const auto [x, y] = sltest::spot(1, 2);
        finger(SDL_FINGERDOWN, 4, wx(x) * 800 / c.window_w, wy(y) * 640 / c.window_h);
        g().step();
        finger(SDL_FINGERMOTION, 4, wx(x + c.move) * 800 / c.window_w, wy(y) * 640 / c.window_h);
        g().step();
        finger(SDL_FINGERUP, 4, wx(x + c.move) * 800 / c.window_w, wy(y) * 640 / c.window_h);
        steps(2);
        EXPECT_EQ(g().count("found_mark"), c.tap ? 2 : 0);
        EXPECT_EQ(g().lives, 3);
    }
}

TEST_F(WindowInput, EscapeLeavesTheScreensWithAnExitButton) {
    for (const char* screen :
         {"room_01_level", "room_02_opciones", "room_status", "room_pub", "room_credits"}) {
        SCOPED_TRACE(screen);
        open(screen);
        key(SDL_SCANCODE_ESCAPE);
        steps(1);
        EXPECT_EQ(g().screen().name, "room_00_start");
    }
}

TEST_F(WindowInput, EnterOnTheResetQuestionKeepsEverything) {
    open("room_02_opciones");
    mouse(SDL_MOUSEBUTTONDOWN, wx(240), wy(476));
    steps(1);
    mouse(SDL_MOUSEBUTTONUP, wx(240), wy(476));
    steps(1);
    ASSERT_TRUE(g().dialog());
    app->dialog = app->draw->dialog_layout(g());
    ASSERT_EQ(app->dialog.buttons.size(), 2u);
    for (const DialogButton& b : app->dialog.buttons) EXPECT_EQ(b.highlighted, !b.yes) << b.label;
    key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(g().dialog());
    steps(1);
    EXPECT_EQ(g().screen().name, "room_02_opciones");
    EXPECT_EQ(g().s.sonido, 1);
    // The exit question keeps yes as its default.
    open("room_00_start");
    key(SDL_SCANCODE_ESCAPE);
    steps(1);
    ASSERT_TRUE(g().dialog());
    app->dialog = app->draw->dialog_layout(g());
    for (const DialogButton& b : app->dialog.buttons) EXPECT_EQ(b.highlighted, b.yes) << b.label;
}

}  // namespace
