#pragma once

namespace sl {

struct Registry;

void add_splash(Registry& r);
void add_main_menu(Registry& r);
void add_navigation(Registry& r);

}  // namespace sl
