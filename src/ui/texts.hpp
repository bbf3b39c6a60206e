// The game's localized questions, chosen by the language index `idioma` when they are asked.
#pragma once

#include <string>

namespace sl {

enum class Question { Replay, Reset, ReviewLike, ReviewRate };

// Text of a question in the language `idioma` (0 English ... 5 Chinese; others give English).
const std::string& question_text(Question q, int idioma);

inline constexpr const char* kExitQuestion = "Exit Game?";  // the same in every language

}  // namespace sl
