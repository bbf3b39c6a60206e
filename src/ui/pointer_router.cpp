#include "ui/pointer_router.hpp"

#include "engine/types.hpp"
#include "game/game.hpp"

namespace sl {

void PointerRouter::pointer(Game& g, HouseAds& house, const DialogLayout& dialog, Links& links, int what,
                            double x, double y, double px, double py) {
    if (house.screen().card) {
        // The interstitial card covers the game. Only its buttons take a tap, a press and a
        // release on the same one: the close button closes it, the other opens the game's page.
        if (what == Down) card_press_ = HouseAds::card_tap(x, y);
        if (what == Up) {
            if (game_down_) g.input_up();
            game_down_ = false;
            const HouseAds::Tap tap = HouseAds::card_tap(x, y);
            if (tap == card_press_ && tap != HouseAds::Tap::Nothing) {
                if (tap == HouseAds::Tap::Open && !house.card().url.empty()) links.open_url(house.card().url);
                house.close();
            }
            card_press_ = HouseAds::Tap::Nothing;
        }
        return;
    }
    if (g.dialog()) {
        const DialogButton* b = dialog.button_at(x, y);
        const int at = b ? static_cast<int>(b - dialog.buttons.data()) : -1;
        if (what == Down) pressed_button_ = at;
        if (what == Up) {
            const bool answer = at >= 0 && at == pressed_button_;
            pressed_button_ = -1;
            // A press that began before the dialog opened still ends for the game.
            if (game_down_) g.input_up();
            game_down_ = false;
            if (answer) g.answer(dialog.buttons[static_cast<size_t>(at)].yes);
        }
        return;
    }
    // The room around the screen is not part of it: a press there is nobody's.
    if (what == Down && (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH)) return;
    if (what == Down) {
        g.input_down(x, y, px, py);
        game_down_ = true;
    } else if (what == Move) {
        g.input_move(x, y, px, py);
    } else if (game_down_) {
        g.input_move(x, y, px, py);
        g.input_up();
        game_down_ = false;
    }
}

void PointerRouter::key(Game& g, HouseAds& house, bool back, bool enter) {
    if (house.screen().card) {
        if (back) house.close();
        return;
    }
    if (g.dialog()) {
        if (enter) g.answer_default();
        if (back) g.answer_back();
        return;
    }
    if (back) g.input_back();
}

}  // namespace sl
