// The level select's registration table.
#include "levelselect/levelselect.hpp"

namespace sl {

void add_levelselect_kinds(Registry& r) {
    add_thumbnails(r);
    add_scroller(r);
    add_levelselect_screen(r);
}

}  // namespace sl
