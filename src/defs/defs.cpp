/*
 * Builds the game's definitions from each folder's kinds, and loads the content they are made
 * with.
 */
#include "defs/defs.hpp"

#include "levelselect/levelselect.hpp"
#include "menus/menus.hpp"
#include "play/play.hpp"
#include "promo/promo.hpp"
#include "promo/settings.hpp"
#include "ui/ui.hpp"

namespace sl {

std::unique_ptr<GameDefs> build_defs(const Content& content) {
    Registry reg;
    // Within one event kinds are served in table order, so reordering these calls can change
    // behaviour.
    add_state_kinds(reg);
    add_ui_kinds(reg);
    add_menu_kinds(reg);
    add_play_kinds(reg);
    add_levelselect_kinds(reg);
    add_promo_kinds(reg);
    return make_defs(reg, content);
}

Content load_content(const std::filesystem::path& dir, Content::ImageCheck images) {
    Content c = Content::load(dir, images);
    validate_settings(c);
    return c;
}

}  // namespace sl
