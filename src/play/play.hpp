// The play screen's families of kinds, each registered by its own file.
#pragma once

namespace sl {

struct Registry;

void add_fades(Registry& r);

}  // namespace sl
