// The advertising, rating and promotion kinds and the promotion screen.
#include "game/game.hpp"
#include "promo/promo.hpp"

namespace sl {

void add_promo_kinds(Registry& r) {
    add_ads(r);
    add_links(r);
    add_room_pub(r);
}

}  // namespace sl
