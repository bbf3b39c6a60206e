// The state dump: one JSON object describing the game now (the headless runner prints it, the
// web page offers it to browser tests).
#pragma once

#include <nlohmann/json.hpp>

namespace sl {

class Game;
class CallLog;

nlohmann::json dump(Game& g, CallLog& log);

}  // namespace sl
