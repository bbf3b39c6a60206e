// The promotion folder's families of kinds, each registered by its own file.
#pragma once

namespace sl {

struct Registry;

void add_ads(Registry& r);
void add_links(Registry& r);
void add_room_pub(Registry& r);

}  // namespace sl
