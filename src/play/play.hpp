// The play screen's families of kinds, each registered by its own file.
#pragma once

namespace sl {

struct Registry;

void add_fades(Registry& r);
void add_level_setup(Registry& r);
void add_taps(Registry& r);
void add_controller(Registry& r);

}  // namespace sl
