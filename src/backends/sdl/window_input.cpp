// The window's input: mouse, touch and keys, handed to the shared router (the game, or the dialog
// or the interstitial card while one covers it).
#include <SDL.h>

#include "backends/sdl/window_app.hpp"

namespace sl {

// what: 0 down, 1 move, 2 up; the point in output pixels.
void WindowApp::pointer(int what, double px, double py) {
    const Fit f = fit();
    router.pointer(*game, house, dialog, r_links, what, f.logical_x(px), f.logical_y(py), px, py);
}

void WindowApp::key(SDL_Scancode sc) {
    const bool back = sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    PointerRouter::key(*game, house, back, enter);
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
