// The fade in `trans2`, over the screen as a chosen level opens.
#include <algorithm>

#include "ui/ui.hpp"

namespace sl {

void add_fades(Registry& r) {
    // Fade in: opaque after 20 frames, gone at the 21st.
    auto& in = r.kind("trans2", "spr_fade")
                   .with(Event::Create, [](Game&, Entity& e) { e.alpha = 0; })
                   .with(Event::Step, [](Game& g, Entity& e) {
                       if (e.alpha < 1) {
                           e.alpha = std::min(1.0, e.alpha + 0.05 + 1e-9);
                       } else {
                           g.destroy(e);
                       }
                   });
    in.layer = -100;
}

}  // namespace sl
