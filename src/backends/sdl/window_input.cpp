// The window's input: mouse, touch and keys, to the game, or to the dialog or the interstitial
// card while one covers it.
#include <SDL.h>

#include "backends/sdl/window_app.hpp"

namespace sl {

// what: 0 down, 1 move, 2 up; the point in output pixels.
void WindowApp::pointer(int what, double px, double py) {
    const Fit f = fit();
    const double x = f.logical_x(px), y = f.logical_y(py);
    if (house.screen().card) {
        // The interstitial card covers the game. Only its buttons take a tap, a press and a
        // release on the same one: the close button closes it, the other opens the game's page.
        if (what == 0) card_press = HouseAds::card_tap(x, y);
        if (what == 2) {
            if (game_down) game->input_up();
            game_down = false;
            const HouseAds::Tap tap = HouseAds::card_tap(x, y);
            if (tap == card_press && tap != HouseAds::Tap::Nothing) {
                if (tap == HouseAds::Tap::Open && !house.card().url.empty())
                    r_links.open_url(house.card().url);
                house.close();
            }
            card_press = HouseAds::Tap::Nothing;
        }
        return;
    }
    if (game->dialog()) {
        const DialogButton* b = dialog.button_at(x, y);
        const int at = b ? static_cast<int>(b - dialog.buttons.data()) : -1;
        if (what == 0) pressed_button = at;
        if (what == 2) {
            const bool answer = at >= 0 && at == pressed_button;
            pressed_button = -1;
            // A press that began before the dialog opened still ends for the game.
            if (game_down) game->input_up();
            game_down = false;
            if (answer) game->answer(dialog.buttons[static_cast<size_t>(at)].yes);
        }
        return;
    }
    // The room around the screen is not part of it: a press there is nobody's.
    if (what == 0 && (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH)) return;
    if (what == 0) {
        game->input_down(x, y, px, py);
        game_down = true;
    } else if (what == 1) {
        game->input_move(x, y, px, py);
    } else if (game_down) {
        game->input_move(x, y, px, py);
        game->input_up();
        game_down = false;
    }
}

void WindowApp::key(SDL_Scancode sc) {
    const bool back = sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (house.screen().card) {
        if (back) house.close();
        return;
    }
    if (game->dialog()) {
        if (enter) game->answer_default();
        if (back) game->answer_back();
        return;
    }
    if (back) game->input_back();
}

void WindowApp::event(const SDL_Event& e) {
    double px = 0, py = 0;
    int ow = 1, oh = 1;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_LOCALECHANGED:
            device.refresh_language();
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) key(e.key.keysym.scancode);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes up from touches are handled as the touches themselves. SDL
            // detects no double taps of its own: a quick second click (clicks == 2) arrives as an
            // ordinary press, which is what the game wants.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger) break;
            to_output(e.button.x, e.button.y, px, py);
            mouse_down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer(mouse_down ? 0 : 2, px, py);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger) break;
            to_output(e.motion.x, e.motion.y, px, py);
            pointer(1, px, py);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // One finger is the pointer; others are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN && !finger && !mouse_down) finger = e.tfinger.fingerId;
            if (!finger || *finger != e.tfinger.fingerId) break;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            px = static_cast<double>(e.tfinger.x) * ow;
            py = static_cast<double>(e.tfinger.y) * oh;
            pointer(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERUP ? 2 : 1, px, py);
            if (e.type == SDL_FINGERUP) finger.reset();
            break;
        default:
            break;
    }
}

}  // namespace sl
