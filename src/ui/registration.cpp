// The shared kinds' registration table.
#include "ui/ui.hpp"

namespace sl {

void add_ui_kinds(Registry& r) {
    add_fades(r);
    add_exit_button(r);
    add_language(r);
}

}  // namespace sl
