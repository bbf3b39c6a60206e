// Every text the game draws or asks, in its six languages, chosen by the language index `idioma`
// (0 English, 1 Spanish, 2 Portuguese, 3 German, 4 Russian, 5 Chinese; others give English).
//
// Chinese has no blanks between words: its texts carry U+200B (zero width space) at the points
// where a line may break, so that a wrapped line never splits a word. Text that is drawn on one
// line goes through `shown()` first, which drops those marks.
#pragma once

#include <string>
#include <string_view>

namespace sl {

enum class Question { Replay, Reset, ReviewLike, ReviewRate };

// Text of a question in the language `idioma`.
const std::string& question_text(Question q, int idioma);

enum class Text {
    ExitQuestion,  // the main menu's exit question
    LevelLabel,    // "Level" before a level number: level select, credits screen
    CreditLevel,   // the labels of the photo credit message
    CreditWeb,
    CreditAuthor,
    CreditUrl,
    Photographs,  // the credits screen's headings and lines
    FontAndSounds,
    SoundsMade,
    Yes,  // the dialog buttons
    No,
    Ok,
    // The words on the buttons (drawn over blank button art)
    ButtonPlay,
    ButtonLevels,
    ButtonOptions,
    ButtonRetry,
    ButtonMenu,
    ButtonStats,
    ButtonNext,
    ButtonMore,
    ButtonSound,  // the option switches
    ButtonMusic,
    ButtonVibration,
    ButtonReset,
    FirstLevelHelp,  // the first play's overlay; '#' breaks its lines
    TurnUpright,     // beside the game on a landscape screen; '#' breaks its lines
    LevelComplete,   // the win panel
    Points,
    Sample,        // marks promotion art that still holds the example settings
    GetGame,       // the house card's button
    CreditsTitle,  // the credits screen's header (the options and statistics screens take their buttons'
                   // words)
    StatScore,     // the statistics' labels; '#' breaks their lines
    StatWon,
    StatLost,
    StatHints,
    StatFound,
    StatMisses,
    PublicDomain,  // the credits' licence names: a photo without copyright
    OrLater,       // a licence's version "or later"; '@' stands for the licence's name
    // What the save loader found, told once on the main menu; '#' breaks lines, '@' stands for
    // the name of the copy kept.
    SaveDamaged,
    SaveDamagedNoCopy,
    SaveUnreadable,
    SaveLocked,
    SaveNoFolder,
    OtherTab,  // the web page's notice in a second tab of the game
};
inline constexpr int kTextCount = static_cast<int>(Text::OtherTab) + 1;

const std::string& text(Text t, int idioma);

// "Level N" in the language `idioma`.
std::string level_label(int n, int idioma);

// The text without its line-break marks (U+200B), for drawing on one line.
std::string shown(std::string_view s);

}  // namespace sl
