// Options and sound, language, statistics and photo credits.
#pragma once

#include <string>

namespace sl {

struct Content;
struct Registry;

// The options screen with its switches and reset, and the play screen's sound button.
void add_options(Registry& r);
// language_setup: the language index from the device and the per-language button art.
void add_language(Registry& r);
// The statistics screen and exit_button, the way back to the main menu.
void add_stats(Registry& r);
// The photo-credit button inf, credits_button and the credits screen.
void add_credits(Registry& r);

// The language index of a device language code: the whole code is compared, anything but the
// five listed languages is English (0).
int language_index(const std::string& code);

// The credit message of a level in the language `idioma` ("Level: 7#Web: ..."); empty for a
// level outside 1-50.
std::string credit_message(const Content& c, int level, int idioma);

}  // namespace sl
