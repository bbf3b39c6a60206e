// Where a backend's pointer and keys go: to the interstitial card while one covers the screen,
// else to the open dialog's buttons, else to the game. The window and the web page share it.
#pragma once

#include "platform/house_ads.hpp"
#include "platform/services.hpp"
#include "ui/text_layout.hpp"

namespace sl {

class Game;

class PointerRouter {
public:
    enum What { Down = 0, Move = 1, Up = 2 };

    // (x, y) on the 480 x 640 screen, (px, py) the raw output pixels.
    void pointer(Game& g, HouseAds& house, const DialogLayout& dialog, Links& links, int what, double x,
                 double y, double px, double py);
    static void key(Game& g, HouseAds& house, bool back, bool enter);

private:
    bool game_down_ = false;
    int pressed_button_ = -1;  // index in the dialog's buttons of the one a press began on
    HouseAds::Tap card_press_ = HouseAds::Tap::Nothing;  // the card's button a press began on
};

}  // namespace sl
