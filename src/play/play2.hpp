// The play screen's hint button and magnifier.
#pragma once

namespace sl {

struct Registry;
class Game;

// The hint button `help1` and the hint circle `hint2`.
void add_hints(Registry& r);
// The magnifier button `botonLupa`, its bars, the view controllers `ob_zoom` and `zoom_overlay`,
// the drag panner `view2` and the view-size control `zooms`.
void add_magnifier(Registry& r);

// Hides the magnified views at once (a win or a loss): every magnifier button's view flag := 0.
// The mode, the bars, the button art and `back` stay as they are.
void magnifier_hide_views(Game& g);

}  // namespace sl
