// The play screen's credit button `inf`, which shows the photo credit of the level being played.
#include <string>

#include "play/play.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr int kLevels = 50;

// inf takes any press or release over its art (no box, no pressed flag). The press marks the
// tap as taken (Tap::NotATap) so that nothing under the button resolves it.
void inf_press(Game& g, Entity& e) {
    if (!level_running(g)) return;
    e.scale = 0.9;
    g.s.click = Tap::NotATap;
}

void inf_release(Game& g, Entity& e) {
    if (!level_running(g)) return;
    e.timer[0] = 10;
    button_sound(g);
    e.scale = 1;
}

void inf_timer(Game& g, Entity&) {
    const std::string text = credit_message(g.content, g.s.level, g.s.idioma);
    if (!text.empty()) g.message(text);
}

}  // namespace

std::string credit_message(const Content& c, int level, int idioma) {
    if (level < 1 || level > kLevels) return {};
    // A level without a credit row still shows the message, with its fields empty.
    const Credit none;
    const Credit* cr = c.credit(level);
    const Credit& k = cr ? *cr : none;
    const auto label = [idioma](Text t) { return shown(text(t, idioma)) + ": "; };
    return label(Text::CreditLevel) + std::to_string(level) + "#" + label(Text::CreditWeb) + k.site + " #" +
           label(Text::CreditAuthor) + k.author + " #" + label(Text::CreditUrl) + k.url;
}

void add_credit_button(Registry& r) {
    r.kind("inf", "spr_info")
        .with(Event::Press, inf_press)
        .with(Event::Leave, button_leave)
        .with(Event::Release, inf_release)
        .with(Event::Timer0, inf_timer);
}

}  // namespace sl
