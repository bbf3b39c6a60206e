// The SDL renderer on the software path: golden images of a few screens, compared with a small
// tolerance (refresh them on purpose with tools/golden/refresh.sh), lazy image loading, and
// placeholders for missing art.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "backends/sdl/renderer.hpp"
#include "backends/sdl/screenshot.hpp"
#include "harness.hpp"
#include "platform/house_ads.hpp"
#include "play/play.hpp"
#include "ui/screen_fit.hpp"
#include "ui/text_layout.hpp"
#include "ui/texts.hpp"

using namespace sl;
using sltest::Play;

namespace {

const std::filesystem::path kGolden = std::filesystem::path(SL_TEST_DIR) / "sdl" / "golden";

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* p) : s(p) {}
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Uint32 at(int x, int y) const {  // 0xRRGGBB
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 p = 0;
        std::memcpy(&p, row + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
    }
};

SDL_Surface* shot(Game& g) {
    std::string error;
    SDL_Surface* s = render_offscreen(g, error);
    EXPECT_NE(s, nullptr) << error;
    return s;
}

// Pixels whose colour differs by more than `tol` in any channel, as a fraction of all.
double differing(const Surface& a, const Surface& b, int tol) {
    long n = 0;
    const int w = std::min(a.s->w, b.s->w), h = std::min(a.s->h, b.s->h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Uint32 p = a.at(x, y), q = b.at(x, y);
            for (int sh : {0, 8, 16}) {
                if (std::abs(static_cast<int>((p >> sh) & 0xFF) - static_cast<int>((q >> sh) & 0xFF)) > tol) {
                    ++n;
                    break;
                }
            }
        }
    }
    return static_cast<double>(n) / (static_cast<double>(w) * h);
}

// Compares what the game shows with golden/NAME.png; SL_GOLDEN_REFRESH=1 rewrites it instead.
void expect_golden(Game& g, const std::string& name) {
    const std::filesystem::path file = kGolden / (name + ".png");
    std::string error;
    if (std::getenv("SL_GOLDEN_REFRESH")) {
        ASSERT_TRUE(write_screenshot(g, file.string(), error)) << error;
        return;
    }
    Surface got(shot(g));
    ASSERT_NE(got.s, nullptr);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << file << " is missing: make it with tools/golden/refresh.sh";
    Surface want(SDL_ConvertSurface(loaded, got.s->format, 0));
    SDL_FreeSurface(loaded);
    ASSERT_EQ(want.s->w, got.s->w);
    ASSERT_EQ(want.s->h, got.s->h);
    const double d = differing(got, want, 24);
    if (d > 0.002) {
        const std::string actual = (std::filesystem::current_path() / (name + ".actual.png")).string();
        IMG_SavePNG(got.s, actual.c_str());
        ADD_FAILURE() << name << ": " << d * 100 << "% of the pixels differ from " << file << "; got "
                      << actual;
    }
}

// The game drawn as the desktop window draws it into an output of w x h pixels: placed by the
// shared display layout, the banner (placed by the game for a display of that size) below it.
SDL_Surface* window_shot(Game& g, int w, int h, int strip) {
    std::string error;
    if (!init_offscreen(error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        Renderer draw(r, sltest::content().dir);
        const AdOverlay ads = ad_overlay(house_ads_of(g), 1);
        const bool bottom = ads.banner && ads.by + ads.bh >= h - 1;
        draw.draw(g, fit_display(w, h, bottom ? static_cast<int>(h - ads.by) : strip, bottom).fit, ads);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    return s;
}

void expect_window_golden(Game& g, const std::string& name, int w, int h) {
    const std::filesystem::path file = kGolden / (name + ".png");
    Surface got(window_shot(g, w, h, kBannerStrip * w / kScreenW));
    ASSERT_NE(got.s, nullptr);
    if (std::getenv("SL_GOLDEN_REFRESH")) {
        ASSERT_EQ(IMG_SavePNG(got.s, file.string().c_str()), 0) << IMG_GetError();
        return;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << file << " is missing: make it with tools/golden/refresh.sh";
    Surface want(SDL_ConvertSurface(loaded, got.s->format, 0));
    SDL_FreeSurface(loaded);
    ASSERT_EQ(want.s->w, w);
    ASSERT_EQ(want.s->h, h);
    const double d = differing(got, want, 24);
    if (d > 0.002) {
        const std::string actual = (std::filesystem::current_path() / (name + ".actual.png")).string();
        IMG_SavePNG(got.s, actual.c_str());
        ADD_FAILURE() << name << ": " << d * 100 << "% of the pixels differ from " << file << "; got "
                      << actual;
    }
}

// The desktop window at --scale 1 and 2 (480 x 690 and 960 x 1380: the screen and the banner's
// strip below it) in English, Russian and Chinese: the main menu, and at scale 1 the play screen
// with its banner in the strip. Text is drawn at the output's size, so it is sharp at scale 2.
TEST(Golden, DesktopWindowAtScaleOneAndTwo) {
    for (const char* lang : {"en", "ru", "zh"}) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(lang) + " x" + std::to_string(scale));
            Play p("", 1, lang);
            p.run("display " + std::to_string(480 * scale) + " " + std::to_string(690 * scale) + "\n");
            p.to_menu();
            p.s->wait(30);
            expect_window_golden(p.g(), std::string("window_menu_") + lang + "_x" + std::to_string(scale),
                                 480 * scale, 690 * scale);
        }
    }
    Play p("", 1, "en");
    p.run("display 480 690\n");
    p.g().s.taught = true;  // a player past the first play's lesson
    p.open_level(1);
    p.s->wait(150);  // past the level number's ribbon
    expect_window_golden(p.g(), "window_play_en_x1", 480, 690);
}

TEST(Golden, MainMenu) {
    Play p;
    p.to_menu();
    p.s->wait(30);  // the title has faded in
    expect_golden(p.g(), "main_menu");
}

TEST(Golden, Dialogs) {
    struct Case {
        const char* name;
        int idioma;
        Question q;
    } cases[] = {{"dialog_zh", 5, Question::Reset}, {"dialog_ru", 4, Question::ReviewRate}};
    for (const Case& c : cases) {
        Play p;
        p.to_menu();
        p.g().s.idioma = c.idioma;
        p.g().ask(question_text(c.q, c.idioma), [](Runtime&, bool) {});
        expect_golden(p.g(), c.name);
    }
    Play p;
    p.to_menu();
    p.g().message("Level: 1#Web: example.org#Author: Someone");
    expect_golden(p.g(), "message_en");
}

TEST(Golden, PlayScreenWithAFindAndAMiss) {
    Play p;
    p.run("display 480 690\n");  // the desktop window's default shape: the banner below the game
    p.open_level(1);
    p.find(1, 1);
    p.s->tap(20, 470);  // a miss
    p.s->wait(20);
    ASSERT_GE(p.g().count("found_mark"), 1);
    // The game whole above the banner: the shot has the display's shape.
    const Surface whole(shot(p.g()));
    ASSERT_NE(whole.s, nullptr);
    EXPECT_EQ(whole.s->h, 690);
    expect_golden(p.g(), "play");
    p.s->tap(360, 580);  // the magnifier
    p.s->wait(5);
    ASSERT_TRUE(p.g().views.enabled);
    expect_golden(p.g(), "magnifier");
}

TEST(Golden, InterstitialCardOverTheGame) {
    Play p;
    p.to_menu();
    HouseAds& ads = p.s->house_ads();
    ads.init("card");
    ads.request();
    p.s->wait(seconds(10));
    ASSERT_EQ(ads.status(), "Ready");
    ads.show();
    ASSERT_TRUE(ads.screen().card);
    expect_golden(p.g(), "interstitial");
}

TEST(Render, AWiderOutputShowsTheSameScreenWithItsArtGoingOnBesideIt) {
    Play p;
    p.to_menu();
    p.s->wait(30);
    Surface want(shot(p.g()));
    Surface wide(SDL_CreateRGBSurfaceWithFormat(0, 800, 640, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(wide.s);
    {
        Renderer draw(r, sltest::content().dir);
        draw.draw(p.g(), fit_screen(800, 640));
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    long off = 0;
    for (int y = 0; y < kScreenH; y += 2) {
        for (int x = 0; x < kScreenW; x += 2) off += wide.at(x + 160, y) != want.at(x, y);
    }
    EXPECT_LT(off, kScreenW * kScreenH / 4 / 200);
    // Beside the screen, not black bars but the background's deep blue, carried on.
    for (int y : {10, 320, 630}) {
        for (int x : {0, 80, 159, 640, 700, 799}) {
            const Uint32 c = wide.at(x, y);
            EXPECT_NE(c, 0u) << x << "," << y;
            EXPECT_GT(c & 0xFF, (c >> 16) & 0xFF) << x << "," << y;  // more blue than red
        }
    }
    // Where the game's edges fall between pixels (here shrunk above a banner), no black line
    // parts it from the art beside it.
    Surface part(SDL_CreateRGBSurfaceWithFormat(0, 480, 640, 32, SDL_PIXELFORMAT_RGB888));
    r = SDL_CreateSoftwareRenderer(part.s);
    const Fit f = fit_screen(480, 640, 50);
    ASSERT_NE(f.ox, std::floor(f.ox));
    {
        Renderer draw(r, sltest::content().dir);
        draw.draw(p.g(), f);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    const int left = static_cast<int>(f.ox), right = static_cast<int>(f.ox + kScreenW * f.scale);
    for (int y = 0; y < static_cast<int>(kScreenH * f.scale); y += 5) {
        for (int x : {left - 1, left, left + 1, right - 1, right, right + 1})
            EXPECT_NE(part.at(x, y), 0u) << x << "," << y;
    }
}

TEST(Render, StartsWithoutDecodingThePhotos) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    Surface target(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.s);
    {
        Renderer draw(r, sltest::content().dir);
        Play p;
        for (int i = 0; i < 140; ++i) {
            p.s->wait(1);
            draw.draw(p.g(), fit_screen(kScreenW, kScreenH));
        }
        ASSERT_EQ(p.g().screen().name, "room_00_start");
        EXPECT_LE(draw.images_loaded(), 12);  // splash and menu art, no photo
    }
    SDL_DestroyRenderer(r);
}

bool near(Uint32 got, Uint32 want) {
    for (int sh : {0, 8, 16}) {
        if (std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)) > 2)
            return false;
    }
    return true;
}

TEST(Render, MissingArtDrawsItsSizeOnceLogged) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    // The real art but for the title logo.
    sltest::TempDir art;
    const std::filesystem::path real = sltest::content().dir;
    std::filesystem::create_directory_symlink(real / "fonts", art / "fonts");
    std::filesystem::create_directory(art / "ui");
    for (const auto& f : std::filesystem::directory_iterator(real / "ui")) {
        if (f.path().filename() != "spr_title.png")
            std::filesystem::create_symlink(f.path(), art / "ui" / f.path().filename());
    }
    Surface target(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.s);
    {
        Renderer draw(r, art.path());
        Play p;
        p.to_menu();
        p.s->wait(30);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) draw.draw(p.g(), fit_screen(kScreenW, kScreenH));
        const std::string err = testing::internal::GetCapturedStderr();
        size_t n = 0;
        for (size_t at = err.find("(spr_"); at != std::string::npos; at = err.find("(spr_", at + 1)) ++n;
        EXPECT_EQ(n, 1u) << err;
        EXPECT_NE(err.find("(spr_title)"), std::string::npos) << err;
        SDL_RenderPresent(r);
        // The title logo (400 x 140 about its centre at 240, 130) is a plain grey box.
        EXPECT_TRUE(near(target.at(41, 61), 0x9A9A9A)) << std::hex << target.at(41, 61);
        EXPECT_TRUE(near(target.at(438, 198), 0x9A9A9A)) << std::hex << target.at(438, 198);
        EXPECT_FALSE(near(target.at(240, 203), 0x9A9A9A));
        EXPECT_FALSE(near(target.at(37, 130), 0x9A9A9A));
    }
    SDL_DestroyRenderer(r);
}

// At --scale 2 the art is drawn from its 2x variants; a variant that is missing falls back to the
// 1x art of the same sprite, said once, never a placeholder.
TEST(Render, AMissingDensityVariantFallsBackToItsOneXArt) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    sltest::TempDir art;
    const std::filesystem::path real = sltest::content().dir;
    std::filesystem::create_directory_symlink(real / "fonts", art / "fonts");
    std::filesystem::create_directory(art / "ui");
    for (const auto& f : std::filesystem::directory_iterator(real / "ui")) {
        if (f.path().filename() != "spr_title@2x.png")
            std::filesystem::create_symlink(f.path(), art / "ui" / f.path().filename());
    }
    Play p;
    p.to_menu();
    p.s->wait(30);
    auto frame = [&](const std::filesystem::path& dir, std::string& err) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, 2 * kScreenW, 2 * kScreenH, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            Renderer draw(r, dir);
            testing::internal::CaptureStderr();
            for (int i = 0; i < 3; ++i) draw.draw(p.g(), fit_screen(2 * kScreenW, 2 * kScreenH));
            err = testing::internal::GetCapturedStderr();
            SDL_RenderPresent(r);
        }
        SDL_DestroyRenderer(r);
        return s;
    };
    std::string err_full, err_fallback;
    Surface full(frame(real, err_full));
    Surface fallback(frame(art.path(), err_fallback));
    EXPECT_EQ(err_full, "");
    EXPECT_NE(err_fallback.find("spr_title@2x.png (spr_title)"), std::string::npos) << err_fallback;
    EXPECT_NE(err_fallback.find("1x"), std::string::npos) << err_fallback;
    EXPECT_EQ(err_fallback.find('\n'), err_fallback.size() - 1) << err_fallback;  // one line
    // The title (400 x 140 about 240, 130, here twice as large) differs in its detail only; the
    // rest of the frame is the same.
    long title_off = 0, rest_off = 0, grey = 0;
    for (int y = 0; y < 2 * kScreenH; y += 2) {
        for (int x = 0; x < 2 * kScreenW; x += 2) {
            const bool in_title = x >= 80 && x < 880 && y >= 120 && y < 400;
            const bool same = near(full.at(x, y), fallback.at(x, y));
            (in_title ? title_off : rest_off) += same ? 0 : 1;
            grey += near(fallback.at(x, y), 0x9A9A9A) && !near(full.at(x, y), 0x9A9A9A);
        }
    }
    EXPECT_GT(title_off, 100);  // the variant is what the full art draws
    EXPECT_EQ(rest_off, 0);
    EXPECT_EQ(grey, 0);  // no placeholder box
}

TEST(Render, DialogWordsHaveGlyphsInTheGameFont) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    TTF_Font* f = TTF_OpenFont((sltest::content().dir / "fonts" / "game.otf").string().c_str(), 20);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    for (int lang = 0; lang < 6; ++lang) {
        const DialogWords w = dialog_words(lang);
        for (const char* word : {w.yes, w.no, w.ok}) {
            const std::string s = word;
            for (size_t i = 0; i < s.size();) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                Uint32 cp = n == 1 ? c : c & (0xFF >> (n + 1));
                for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << word << " U+" << std::hex << cp;
                i += n;
            }
        }
    }
    TTF_CloseFont(f);
}

// The words on the buttons are drawn in the font over blank art: in every language each word,
// thickened by its stroke, keeps a margin from its button's sides (on a switch, from the lamp).
TEST(Render, ButtonWordsFitTheirButtonsInEveryLanguage) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    struct Room {
        const char* kind;
        double left, right;  // the room for the word, from the button's centre
    };
    // A menu button's body spans -69..69 and a switch's -64..64 with its lamp's socket from 34:
    // every word keeps 14 px from the sides and 8 px from the socket.
    constexpr double kMenu = 69 - 14, kSwitchLeft = -64 + 14, kSwitchRight = 34 - 8;
    const Room rooms[] = {{"start", -kMenu, kMenu},
                          {"level_button", -kMenu, kMenu},
                          {"options", -kMenu, kMenu},
                          {"stats", -kMenu, kMenu},
                          {"more_c", -kMenu, kMenu},
                          {"retry", -kMenu, kMenu},
                          {"menu", -kMenu, kMenu},
                          {"next", -kMenu, kMenu},
                          {"level_button2", -kMenu, kMenu},
                          {"o_sonido_on", kSwitchLeft, kSwitchRight},
                          {"o_musica_off", kSwitchLeft, kSwitchRight},
                          {"o_vibrate_on", kSwitchLeft, kSwitchRight},
                          {"o_reset", kSwitchLeft, kSwitchRight}};
    std::map<int, TTF_Font*> fonts;
    for (const char* lang : {"en", "es", "pt", "de", "ru", "zh"}) {
        Play p("", 1, lang);
        p.to_menu();
        std::vector<Entity*> made;
        for (size_t i = 0; i < std::size(rooms); ++i) {
            made.push_back(
                &p.g().create(rooms[i].kind, 1000, 30 + 45.0 * static_cast<double>(i)));  // beside the menu
        }
        p.s->wait(1);
        const DrawList& list = p.g().render();
        for (size_t i = 0; i < std::size(rooms); ++i) {
            SCOPED_TRACE(std::string(lang) + " " + rooms[i].kind);
            const Entity& e = *made[i];
            int words = 0;
            for (const DrawCmd& c : list.world) {
                if (c.type != DrawCmd::Type::Text || c.x < 900 || std::abs(c.y + 16 - e.y) > 20) continue;
                ++words;
                const int px = static_cast<int>(std::lround(font_size(c.font) * c.scale));
                TTF_Font*& f = fonts[px];
                if (!f) f = TTF_OpenFont((sltest::content().dir / "fonts" / "game.otf").string().c_str(), px);
                ASSERT_NE(f, nullptr) << TTF_GetError();
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(f, c.text.c_str(), &w, &h), 0);
                const double half = w / 2.0 + c.stroke * c.scale;
                EXPECT_GE(c.x - half, e.x + rooms[i].left) << c.text;
                EXPECT_LE(c.x + half, e.x + rooms[i].right) << c.text;
            }
            EXPECT_EQ(words, 2) << "the word and its shade";
        }
    }
    for (auto& [px, f] : fonts) TTF_CloseFont(f);
}

}  // namespace

// Texts drawn on one line in a box of their own stay inside it in every language, measured in
// the game font: the first play's lesson across its panel, the house card's pitch on the card,
// "Level 50" before the found count on the level select, and the turn-upright hint beside the
// game on landscape phones.
TEST(Render, OneLineTextsFitTheirBoxesInEveryLanguage) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    const std::string font = (sltest::content().dir / "fonts" / "game.otf").string();
    std::map<int, TTF_Font*> fonts;
    const auto width = [&](const std::string& s, double px) {
        const int size = static_cast<int>(std::lround(px));
        TTF_Font*& f = fonts[size];
        if (!f) f = TTF_OpenFont(font.c_str(), size);
        int w = 0, h = 0;
        EXPECT_NE(f, nullptr) << TTF_GetError();
        if (f) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return static_cast<double>(w) * px / size;
    };
    const auto lines = [](const std::string& t) {
        std::vector<std::string> out;
        for (size_t at = 0;;) {
            const size_t end = t.find('#', at);
            out.push_back(shown(t.substr(at, end == std::string::npos ? std::string::npos : end - at)));
            if (end == std::string::npos) return out;
            at = end + 1;
        }
    };
    const auto shipped = house_ads_config(sltest::content().settings).promoted;
    for (int lang = 0; lang < 6; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        const LessonBox lesson = lesson_box(lang);
        for (const std::string& l : lines(text(Text::FirstLevelHelp, lang)))
            EXPECT_LE(width(l, font_size("fnt_dialog")), lesson.w - 24) << l;
        // The card's panel is 391 px wide around the middle of the screen.
        for (const auto& game : shipped)
            EXPECT_LE(width(game.pitch_in(lang), font_size("fnt_label")), 391 - 2 * 16)
                << game.pitch_in(lang);
        const std::string label = shown(level_label(50, lang));
        EXPECT_LE(width(label, font_size("fnt_label")), 175 - 70 - 8) << label;
        for (auto [w, h] : {std::pair{844, 390}, {1280, 720}, {640, 360}}) {
            const DisplayLayout l = fit_display(w, h, 50, false);
            ASSERT_TRUE(l.hint) << w << "x" << h;
            for (const std::string& line : lines(text(Text::TurnUpright, lang)))
                EXPECT_LE(width(line, l.hint_px), l.hint_w) << line << " at " << w << "x" << h;
        }
    }
    for (auto& [size, f] : fonts) {
        if (f) TTF_CloseFont(f);
    }
}

// The menus' own texts stay in their places in every language, measured in the game font as
// drawn: the options, statistics and credits headers between the back arrow and the screen's
// right edge; each statistics label clear of its row's number at its widest; every credits line inside the
// panel, scrolled from top to bottom.
TEST(Render, MenuScreenTextsStayInTheirPlacesInEveryLanguage) {
    std::string error;
    ASSERT_TRUE(init_offscreen(error)) << error;
    const std::string font = (sltest::content().dir / "fonts" / "game.otf").string();
    std::map<int, TTF_Font*> fonts;
    struct Span {
        double left, right, middle;
    };
    const auto span = [&](const DrawCmd& c) {
        const double px = font_size(c.font) * c.scale;
        const int size = static_cast<int>(std::lround(px));
        TTF_Font*& f = fonts[size];
        if (!f) f = TTF_OpenFont(font.c_str(), size);
        int w = 0, h = 0;
        EXPECT_NE(f, nullptr) << TTF_GetError();
        if (f) TTF_SizeUTF8(f, c.text.c_str(), &w, &h);
        const double width = w + 2 * c.stroke;
        const double left = c.align == Align::Left    ? c.x
                            : c.align == Align::Right ? c.x - width
                                                      : c.x - width / 2;
        return Span{left, left + width, c.y + 0.79 * px};
    };
    constexpr double kExitRight = 40 + 28, kPanelRight = 444 - 12;
    for (const char* lang : {"en", "es", "pt", "de", "ru", "zh"}) {
        SCOPED_TRACE(lang);
        Play p("", 1, lang);
        p.to_menu();
        int titles = 0, labels = 0, credits = 0;
        for (const char* room : {"room_02_opciones", "room_status", "room_credits"}) {
            p.g().go_to(room);
            p.s->wait(2);
            // The widest each shows: a score of five places, the bounded counters at their
            // largest, the unbounded ones at four digits.
            GameState& st = p.g().s;
            p.g().score = -9999;
            st.up = 50;
            st.hint = 150;
            st.ok = 250;
            st.lose = st.no = 8888;
            const double bottom = p.g().screen().height - kScreenH;
            for (double top = 0; top < bottom + 300; top += 300) {
                p.g().views.main().region.y = std::min(top, bottom);
                std::vector<Span> values;
                const DrawList& list = p.g().render();
                for (const DrawCmd& c : list.world) {
                    if (c.type == DrawCmd::Type::Text && c.font == "fnt_stats") values.push_back(span(c));
                }
                for (const DrawCmd& c : list.world) {
                    if (c.type != DrawCmd::Type::Text) continue;
                    const Span s = span(c);
                    if (c.font == "fnt_title") {
                        ++titles;
                        EXPECT_GE(s.left, kExitRight + 16) << c.text;
                        EXPECT_LE(s.right, kScreenW - kExitRight - 16) << c.text;
                    } else if (c.font == "fnt_small" && std::string(room) == "room_status") {
                        ++labels;
                        for (const Span& v : values) {
                            if (std::abs(v.middle - s.middle) < 20) {
                                EXPECT_LE(s.right, v.left - 8) << c.text;
                            }
                        }
                    } else if (c.font == "fnt_small") {
                        ++credits;
                        EXPECT_LE(s.right, kPanelRight) << c.text;
                    }
                }
            }
        }
        EXPECT_GE(titles, 3);
        EXPECT_GE(labels, 6);
        EXPECT_GT(credits, 100);
    }
    for (auto& [size, f] : fonts) {
        if (f) TTF_CloseFont(f);
    }
}
