// The statistics screen: the score and the five lifetime counters, as they are in memory, each
// with the label that says what it counts.
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "menus/menus.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

constexpr const char* kValueFont = "fnt_stats";  // 28 px
constexpr const char* kLabelFont = "fnt_small";  // 14 px
// A label starts right of its row's pictogram (x 140) and is centred on its number's middle,
// which lies 0.79 of the number's size below the number's top; a label's lines are 15 px apart.
constexpr double kLabelX = 164;
constexpr double kValueMiddle = 0.79 * 28, kLabelMiddle = 0.79 * 14;
constexpr double kLabelLineH = 15;
constexpr Colour kLabelInk = 0xC9D0EC;

struct Row {
    Var GameState::*counter;  // null: the score
    double x, y;
    Text label;
};
// Right-aligned: each number ends at its x and grows to the left; y is the top of the text.
constexpr Row kRows[] = {
    {nullptr, 320, 200, Text::StatScore},         {&GameState::up, 328, 305, Text::StatWon},
    {&GameState::lose, 328, 345, Text::StatLost}, {&GameState::hint, 328, 385, Text::StatHints},
    {&GameState::ok, 328, 425, Text::StatFound},  {&GameState::no, 328, 465, Text::StatMisses}};

void draw_label(Game& g, const std::string& label, double middle) {
    std::vector<std::string_view> lines;
    std::string_view rest = label;
    for (size_t cut; (cut = rest.find('#')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        lines.push_back(rest.substr(0, cut));
    lines.push_back(rest);
    double top = middle - kLabelMiddle - kLabelLineH * static_cast<double>(lines.size() - 1) / 2;
    for (std::string_view line : lines) {
        g.draw_text(kLabelFont, kLabelX, top, std::string(line), kLabelInk);
        top += kLabelLineH;
    }
}

void status_draw(Game& g, Entity&) {
    draw_header(g, Text::ButtonStats);
    for (const Row& r : kRows) {
        const int value = r.counter ? g.s.*r.counter : g.score;
        g.draw_text(kValueFont, r.x, r.y, std::to_string(value), kWhite, Align::Right);
        draw_label(g, shown(text(r.label, g.s.idioma)), r.y + kValueMiddle);
    }
}

}  // namespace

void add_stats(Registry& r) {
    r.kind("status").with(Event::Draw, status_draw);

    ScreenDef s;
    s.name = "room_status";
    s.background = "spr_stats_bg";
    s.backdrop = "spr_stats_around";  // the background without its pictures, carried on around it
    s.layout = {{"status", 0, 0}, {"exit_button", 40, 40}};
    r.screens.add(std::move(s));
}

}  // namespace sl
