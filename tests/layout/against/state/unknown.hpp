// A folder outside the layering.
#include "tools/x.hpp"
