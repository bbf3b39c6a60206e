// An entity number named by a literal: a typo would make a new number.
#include "ui/ui.hpp"
void f(sl::Entity& e) {
    e.num("og") = 1;
}
