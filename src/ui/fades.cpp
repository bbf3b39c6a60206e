// Fade overlays and the view-following background.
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
    // Fade out: from opaque down by 0.03 a frame; gone once at 0 or below (the 34th frame).
    auto& out = r.kind("trans", "spr_fade").with(Event::Step, [](Game& g, Entity& e) {
        e.alpha -= 0.03;
        if (e.alpha <= 1e-9) g.destroy(e);
    });
    out.layer = -100;
    // Keeps itself at the main view's top-left corner.
    r.kind("background").with(Event::EndStep, [](Game& g, Entity& e) {
        e.x = g.views.main().region.x;
        e.y = g.views.main().region.y;
    });
}

}  // namespace sl
