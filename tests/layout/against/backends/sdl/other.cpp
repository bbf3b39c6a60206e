// One backend includes another.
#include "backends/headless/script.hpp"
