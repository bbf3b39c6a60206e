// The level controller `info`: restores a level's progress at its start, draws the heads-up
// display, and runs the win and lose sequences with their panels and the save after a win.
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "game/save.hpp"
#include "play/play.hpp"
#include "promo/promo.hpp"
#include "ui/text_layout.hpp"
#include "ui/ui.hpp"

namespace sl {

namespace {

void remove_all(Game& g, const char* kind) {
    for (Entity* e : g.all(kind)) g.destroy(*e);
}

bool not_completed(Game& g) {
    return g.s.nivel_of(g.s.level) == 1;
}

void on_create(Game& g, Entity& e) {
    ads_count_level_start(g);
    g.pf.power.keep_awake();
    ads_level_start(g);
    e.num(field::showlevel) = 1;
    e.num(field::score_start) = g.score;
    g.create("level_caption", 240, 248);
    e.timer[InfoTimer::HideCaption] = seconds(2);
    if (g.s.sonido == 0 && g.s.musica == 0) g.s.mute = 0;
    const char* button = g.s.mute == 1 ? "sonido_on" : "sonido_off";
    g.create(button, 39, 526);
    effects_gain(g, g.s.sonido == 1 ? 100 : 0);
    g.pf.audio.gain("sound_background", g.s.musica == 1 ? 100 : 0);
    e.timer[InfoTimer::Music] = 1;
}

void on_screen_start(Game& g, Entity&) {
    const int row = g.s.row();
    g.s.click = Tap::Idle;
    g.s.help = kHints - g.s.grid.get(row, Grid::kHints);
    for (int k = 1; k <= kDifferences; ++k) {
        if (g.s.grid.get(row, k - 1) != 1) continue;
        for (Entity* s : g.all(play_ids(g).upper[static_cast<size_t>(k - 1)])) mark_found(g, *s);
        for (Entity* s : g.all(play_ids(g).lower[static_cast<size_t>(k - 1)])) mark_found(g, *s);
    }
    // A play that ended with the lives run out starts over with three, as the lose panel's retry
    // does: after a launch (lives are 0 then, so a loss cut short by the game's end is not lost
    // again), and when the level was left before its lose panel and entered again after another
    // level. Its loss has been charged already.
    if (g.lives < 1 || g.s.grid.get(row, Grid::kMisses) >= kLives) g.s.grid.set(row, Grid::kMisses, 0);
    g.lives = kLives - g.s.grid.get(row, Grid::kMisses);
}

void on_step(Game& g, Entity& e) {
    if (found_marks(g) != 2 * kDifferences || g.s.click != Tap::WinPending) return;
    if (e.timer[InfoTimer::WinPanel] < 0) {
        remove_all(g, "false1");
        remove_all(g, "false2");
        g.create("win_first", 240, 248);
        if (ads_interstitial_ready(g)) {
            e.timer[InfoTimer::WinInterstitial] = seconds(1.4);
        } else {
            e.timer[InfoTimer::WinPanel] = seconds(1.6);
        }
    }
    if (g.s.sonido == 1) g.pf.audio.play("sound_victory2", false);
    magnifier_hide_views(g);
    g.pf.audio.stop("sound_background");
    g.s.click = Tap::Idle;
    if (not_completed(g)) {
        g.s.up += 1;
        g.create("score4", 0, 0);
        g.s.nivel[static_cast<size_t>(g.s.level)] = 2;
    }
}

void win_panel(Game& g, Entity& e) {
    if (g.s.back == 1) {
        g.s.banner = 0;  // the next play screen places the banner again
        g.s.back = 0;
    }
    g.s.level += 1;
    remove_all(g, "win_first");
    g.create("win_c", 240, 248);
    g.create("next", 240, 263);
    g.create("level_button2", 240, 343);
    g.create("menu", 240, 423);
    e.timer[InfoTimer::SaveWin] = 1;
    if (review_count_win(g)) e.timer[InfoTimer::ReviewPrompt] = 2;
}

void lives_out(Game& g, Entity& e) {
    g.pf.audio.stop("sound_background");
    g.create("lose_first", 240, 248);
    if (g.s.sonido == 1) g.pf.audio.play("sound_lose2", false);
    magnifier_hide_views(g);
    if (g.s.back == 1) {
        g.s.banner = 0;
        g.s.back = 0;
    }
    if (not_completed(g)) {
        g.s.lose += 1;
        g.create("score5", 0, 0);
        // Saved when it changes, as the misses and the score are; the popup saves the score again.
        save_keys(g, {"lose", "marcador"});
    }
    if (ads_interstitial_ready(g)) {
        e.timer[InfoTimer::LoseInterstitial] = seconds(1);
    } else {
        e.timer[InfoTimer::LosePanel] = seconds(1.2);
    }
}

void lose_panel(Game& g, Entity&) {
    remove_all(g, "lose_first");
    g.create("youlose", 240, 248);
    g.create("retry", 240, 233);
    g.create("level_button2", 240, 313);
    g.create("menu", 240, 393);
    g.s.grid.set(g.s.row(), Grid::kMisses, 0);
}

constexpr double kHintsLeftSize = 18;  // px

void draw_hud(Game& g, Entity& e) {
    const SpriteId life = play_ids(g).life_art;
    const int w = life == kNoSprite ? 24 : g.sprites().at(life).w;
    for (int i = 0; i < g.lives; ++i) g.draw_image(life, 202 + i * w, 506);
    g.draw_text("fnt_score", e.x + 314, e.y + 530, std::to_string(g.score), kWhite, Align::Right);
    g.draw_text("fnt_hud", 440, 506, std::to_string(found_marks(g) / 2) + "/5", kWhite, Align::Center);
    // Smaller than the found count, so that from its top 4 px lower it shares the found count's
    // baseline and the middle of the HUD's first row (y 524).
    g.draw_text("fnt_hud", 120, 510, "x" + std::to_string(static_cast<int>(g.s.help)), 0xC0C0C0,
                Align::Center, kHintsLeftSize / font_size("fnt_hud"));
}

// The win panel says the level is complete and shows the points it brought (counting up with
// the win's score popup).
void draw_win_panel(Game& g, Entity& e) {
    g.draw_sprite(e);
    const Entity* info = g.first("info");
    const int points = g.score - (info ? static_cast<int>(info->num(field::score_start)) : g.score);
    g.draw_text("fnt_dialog", e.x, e.y - 68, shown(text(Text::LevelComplete, g.s.idioma)), 0x2B2B2B,
                Align::Center);
    g.draw_text("fnt_dialog", e.x, e.y - 42,
                shown(text(Text::Points, g.s.idioma)) + ": " + std::to_string(points), 0xC2571A,
                Align::Center);
}

// The level number's ribbon stands over the screen, not in the scene: the magnifier's views
// never show it magnified.
void draw_caption(Game& g, Entity& e) {
    if (!g.s.taught) return;  // the first play's lesson stands there
    g.draw_sprite(e);
    g.draw_text("fnt_level", 240, 238, std::to_string(static_cast<int>(g.s.level)), kWhite, Align::Center);
}

}  // namespace

void add_controller(Registry& r) {
    auto& info = r.kind("info")
                     .with(Event::Create, on_create)
                     .with(Event::ScreenStart, on_screen_start)
                     .with(Event::Step, on_step)
                     .with(Event::LivesOut, lives_out)
                     .with(timer_event(InfoTimer::WinPanel), win_panel)
                     .with(timer_event(InfoTimer::LosePanel), lose_panel)
                     .with(timer_event(InfoTimer::Music),
                           [](Game& g, Entity&) {
                               g.pf.audio.stop("sound_background");
                               g.pf.audio.play("sound_background", true);
                           })
                     .with(timer_event(InfoTimer::WinInterstitial),
                           [](Game& g, Entity& e) {
                               ads_show_interstitial(g);
                               e.timer[InfoTimer::WinPanel] = seconds(0.3);
                           })
                     .with(timer_event(InfoTimer::SaveWin), [](Game& g, Entity&) { save_after_win(g); })
                     .with(timer_event(InfoTimer::ReviewPrompt), [](Game& g, Entity&) { review_prompt(g); })
                     .with(timer_event(InfoTimer::LoseInterstitial),
                           [](Game& g, Entity& e) {
                               ads_show_interstitial(g);
                               e.timer[InfoTimer::LosePanel] = seconds(0.3);
                           })
                     .with(timer_event(InfoTimer::HideCaption),
                           [](Game& g, Entity& e) {
                               e.num(field::showlevel) = 0;
                               remove_all(g, "level_caption");
                           })
                     .with(Event::ReleaseAny, [](Game& g, Entity&) { end_lesson(g); })
                     .with(Event::Draw, draw_hud)
                     .with(Event::DrawGui, [](Game& g, Entity&) { draw_lesson(g); });
    info.layer = -10;
    // Panels: art only, in front of the heads-up display; the level number's ribbon behind it.
    for (auto [kind, art] : {std::pair{"win_first", "spr_win_first"}, std::pair{"win_c", "spr_win"},
                             std::pair{"lose_first", "spr_lose_first"}, std::pair{"youlose", "spr_lose"}}) {
        KindSpec& k = r.kind(kind, art);
        k.layer = -20;
        if (std::string_view(kind) == "win_c") k.with(Event::Draw, draw_win_panel);
    }
    r.kind("level_caption", "spr_caption")
        .with(Event::Draw, [](Game&, Entity&) {})
        .with(Event::DrawGui, draw_caption)
        .layer = -8;
}

}  // namespace sl
