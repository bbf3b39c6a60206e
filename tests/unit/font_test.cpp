// Every text the game draws is in all six languages, and the game font holds a glyph for each of
// its characters: every question and fixed text in every language, and every photo credit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "harness.hpp"
#include "platform/house_ads.hpp"
#include "ui/texts.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads n bytes at offset at as one big-endian number, the byte order of font files: 01 02 with n
// = 2 gives 0x0102, or 258. n may be at most 4, or the top bytes are shifted out. b.at() throws
// past the end, so a truncated font fails the test instead of reading stray memory.
std::uint32_t be(const Bytes& b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + static_cast<size_t>(i));
    return v;
}

// Code points mapped by the font's Unicode cmap subtables (formats 4 and 12).
std::set<char32_t> cmap_of(const Bytes& f) {
    std::set<char32_t> out;
    const std::uint32_t tables = be(f, 4, 2);
    std::uint32_t cmap = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        // The table directory starts 12 bytes into the font, with 16 bytes a record: tag,
        // checksum, offset, length. The offset is therefore 8 bytes into the record, counted from
        // the start of the font.
        const size_t rec = 12 + 16 * i;
        if (be(f, rec, 4) == 0x636d6170) cmap = be(f, rec + 8, 4);  // 'cmap'
    }
    // No table found gives an empty set, which the caller's size check turns into a failure.
    if (!cmap) return out;
    const std::uint32_t n = be(f, cmap + 2, 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The encoding records start 4 bytes into the table and take 8 bytes each; the last 4 hold
        // the subtable's offset, counted from the start of cmap and not of the font. Subtables of
        // other formats are passed over, and what several subtables map adds up in one set.
        const size_t sub = cmap + be(f, cmap + 4 + 8 * i + 4, 4);
        const std::uint32_t format = be(f, sub, 2);
        if (format == 4) {
            // The font stores twice the number of segments.
            const std::uint32_t segs = be(f, sub + 6, 2) / 2;
            // Four parallel arrays with one 16-bit entry a segment; the extra 2 skips a padding
            // field after the end codes. With 3 segments they start at sub + 14, + 22, + 28 and +
            // 34.
            const size_t ends = sub + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                         offsets = deltas + 2 * segs;
            for (std::uint32_t s = 0; s < segs; ++s) {
                const std::uint32_t end = be(f, ends + 2 * s, 2), start = be(f, starts + 2 * s, 2);
                const std::uint32_t delta = be(f, deltas + 2 * s, 2), ro = be(f, offsets + 2 * s, 2);
                // The format closes its list with a segment at 0xFFFF, which is no character. c
                // has 32 bits, so it can pass an end of 0xFFFF without wrapping round.
                for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                    std::uint32_t glyph = 0;
                    if (ro == 0) {
                        // The delta is added modulo 65536, which lets it act as a negative number:
                        // 0x41 + 0xFFC4 = 0x10005, kept as glyph 5.
                        glyph = (c + delta) & 0xFFFF;
                    } else {
                        // A range offset counts bytes from its own place in the offsets array,
                        // hence offsets + 2 * s in the sum. For s = 1, ro = 4 and the third
                        // character of the segment, the glyph is at offsets + 2 + 4 + 4.
                        const size_t at = offsets + 2 * s + ro + 2 * (c - start);
                        glyph = be(f, at, 2);
                        // Glyph 0 means "no glyph". It must stay 0, since adding the delta would
                        // make a missing character look covered.
                        if (glyph) glyph = (glyph + delta) & 0xFFFF;
                    }
                    if (glyph) out.insert(c);
                }
            }
        } else if (format == 12) {
            const std::uint32_t groups = be(f, sub + 12, 4);
            for (std::uint32_t g = 0; g < groups; ++g) {
                // A group takes 12 bytes: first character, last character, first glyph. The glyph
                // is not needed here, as the whole range counts as mapped.
                const std::uint32_t lo = be(f, sub + 16 + 12 * g, 4), hi = be(f, sub + 20 + 12 * g, 4);
                for (std::uint32_t c = lo; c <= hi; ++c) out.insert(c);
            }
        }
    }
    return out;
}

// Decodes UTF-8 by the length its lead byte announces, without checking that the bytes are well
// formed. C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 = 0xE9. A sequence cut off at the end of the
// string yields what was read so far, and the loop then ends.
std::u32string utf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k) {
            v = v << 6 | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out += v;
        i += static_cast<size_t>(n);
    }
    return out;
}

}  // namespace

TEST(Font, CoversEveryTextTheGameDraws) {
    std::ifstream in(std::string(SL_SOURCE_ASSETS) + "/fonts/game.otf", std::ios::binary);
    ASSERT_TRUE(in) << "assets/fonts/game.otf is missing";
    const Bytes font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto have = cmap_of(font);
    // A font read wrongly would give few characters or none; stopping here avoids one failure for
    // each character of each text.
    ASSERT_GT(have.size(), 100u);

    std::vector<std::string> texts = {"0123456789/5 x-+: "};
    for (int lang = 0; lang < 6; ++lang) {
        for (auto q : {sl::Question::Replay, sl::Question::Reset, sl::Question::ReviewLike,
                       sl::Question::ReviewRate}) {
            // shown() takes out the zero-width break marks, so the font needs no glyph for them.
            texts.push_back(sl::shown(sl::question_text(q, lang)));
        }
        for (int t = 0; t < sl::kTextCount; ++t) texts.push_back(sl::shown(sl::text(sl::Text(t), lang)));
    }
    for (const auto& c : sltest::content().credits) {
        for (const std::string* t : {&c.site, &c.author, &c.url, &c.licence}) texts.push_back(*t);
    }
    // The house card's games from the shipped settings: their names and pitches.
    for (const auto& game : sl::house_ads_config(sltest::content().settings).promoted) {
        texts.push_back(game.title);
        for (const std::string& pitch : game.pitch) texts.push_back(pitch);
    }
    for (const std::string& t : texts) {
        for (char32_t ch : utf32(t)) {
            // These two are let through without a glyph of their own.
            if (ch == '#' || ch == '\n') continue;
            EXPECT_TRUE(have.count(ch))
                << "no glyph for U+" << std::hex << static_cast<unsigned>(ch) << " in: " << t;
        }
    }
}

// A text left in English in another language is a missed translation, bar the words the other
// language uses as they are.
TEST(Texts, EveryTextIsTranslated) {
    using sl::Text;
    // An exception holds for one text in one language: Ok may equal the English in 2 and 3 but
    // must still differ in 1, 4 and 5.
    struct Same {
        Text t;
        int lang;
    };
    const Same same[] = {
        {Text::LevelLabel, 3},
        {Text::CreditLevel, 3},  // German games say "Level"
        {Text::No, 1},           // Spanish "No"
        {Text::Ok, 2},
        {Text::Ok, 3},               // "OK" in Portuguese and German
        {Text::ButtonMenu, 2},       // Portuguese "Menu"
        {Text::ButtonVibration, 3},  // German "Vibration"
    };
    for (int t = 0; t < sl::kTextCount; ++t) {
        const std::string& en = sl::text(Text(t), 0);
        // An empty English text would differ from any translation and so slip through the
        // comparison below.
        EXPECT_FALSE(en.empty()) << t;
        for (int lang = 1; lang < 6; ++lang) {
            const bool allowed = std::any_of(std::begin(same), std::end(same), [&](const Same& s) {
                return static_cast<int>(s.t) == t && s.lang == lang;
            });
            if (!allowed) {
                EXPECT_NE(sl::text(Text(t), lang), en) << "text " << t << " in language " << lang;
            }
        }
    }
    for (auto q :
         {sl::Question::Replay, sl::Question::Reset, sl::Question::ReviewLike, sl::Question::ReviewRate}) {
        // The questions have no exceptions: each must differ from the English in all five other
        // languages.
        for (int lang = 1; lang < 6; ++lang) EXPECT_NE(sl::question_text(q, lang), sl::question_text(q, 0));
    }
    // The shipped settings give the house card's pitch of every game in every language.
    for (const auto& game : sl::house_ads_config(sltest::content().settings).promoted) {
        for (int lang = 1; lang < 6; ++lang) {
            // pitch_in() falls back to the first pitch when a language has none, so a missing
            // translation shows up as an equal text.
            EXPECT_NE(game.pitch_in(lang), game.pitch_in(0)) << game.title << " in language " << lang;
        }
    }
    // Out-of-range languages speak English.
    EXPECT_EQ(sl::text(Text::Yes, 6), "Yes");
    EXPECT_EQ(sl::text(Text::Yes, -1), "Yes");
}

// Chinese carries its break marks only where they may break a line; shown() drops them.
TEST(Texts, ChineseBreakMarks) {
    // Language 5 is Chinese. The question must hold a mark to begin with, or the check that
    // shown() removes it would prove nothing.
    const std::string& q = sl::question_text(sl::Question::Replay, 5);
    EXPECT_NE(q.find("\u200B"), std::string::npos);
    EXPECT_EQ(sl::shown(q).find("\u200B"), std::string::npos);
    EXPECT_NE(sl::shown(q).find("得分"), std::string::npos);
    EXPECT_EQ(sl::shown("a\u200Bb\u200B"), "ab");
    for (int lang = 0; lang < 5; ++lang) {
        for (int t = 0; t < sl::kTextCount; ++t) {
            // In the fixed texts of languages 0 to 4 a mark would be a mistake.
            EXPECT_EQ(sl::text(sl::Text(t), lang).find("\u200B"), std::string::npos) << t << " " << lang;
        }
    }
}
