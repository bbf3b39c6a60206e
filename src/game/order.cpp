// The serving order: within one event, kinds are served in this order (entities of one kind in
// creation order). The game relies on three orderings here:
//  - releases: the level select's bars before its thumbnails, thumbnails before their frames,
//    the difference spots before the miss zones beneath them;
//  - back key: the play screen's return to the main menu (backmenu) before the magnifier;
//  - step: the win detector before the level controller, so a win is handled in its own frame.
#include <string>
#include <vector>

#include "game/game.hpp"

namespace sl {

namespace {

std::vector<std::string> make_order() {
    std::vector<std::string> o = {
        // game state and services
        "globals", "grid_setup", "cargar", "banner_top", "load_inter", "load_inter2", "language_setup",
        // screens and the back key
        "first", "title_logo", "salir", "backmenu",
        // level select: bars first, then thumbnails, then frames
        "level_back", "level_bot", "level_top", "level_cartel", "pantallas1", "view"};
    for (int n = 1; n <= 50; ++n) o.push_back(std::string("mini") + (n < 10 ? "0" : "") + std::to_string(n));
    for (const char* k : {"recuadro", "test", "lvlcompleted", "draw"}) o.emplace_back(k);
    // play screen: controls, then the spots before the miss zones
    for (const char* k :
         {"levels",     "levelbase",     "help1",     "hint2",  "botonLupa",  "inf",     "sonido_on",
          "sonido_off", "true1",         "true2",     "true3",  "true4",      "true5",   "true11",
          "true22",     "true33",        "true44",    "true55", "false1",     "false2",  "found_mark",
          "miss_mark",  "winglobal",     "info",      "score1", "score2",     "score3",  "score4",
          "score5",     "level_caption", "win_first", "win_c",  "lose_first", "youlose", "ob_zoom",
          "view2",      "barra",         "trans2"}) {
        o.emplace_back(k);
    }
    // push buttons
    for (const char* k : {"start", "level_button", "options", "stats", "more_c", "menu", "retry", "next",
                          "level_button2", "exit_button", "credits_button"}) {
        o.emplace_back(k);
    }
    // options, statistics, credits
    for (const char* k : {"goptions", "o_sonido_on", "o_sonido_off", "o_musica_on", "o_musica_off",
                          "o_vibrate_on", "o_vibrate_off", "o_reset", "optionsoff", "optionson1",
                          "optionson2", "optionson3", "status", "credits_list"}) {
        o.emplace_back(k);
    }
    // promotion
    for (const char* k :
         {"fb", "tw", "gp", "more", "pub1", "pub2", "pub3", "pub4", "pub5", "pub6", "gplay", "pub_titles"}) {
        o.emplace_back(k);
    }
    return o;
}

}  // namespace

const std::vector<std::string>& serving_order() {
    static const std::vector<std::string> order = make_order();
    return order;
}

}  // namespace sl
