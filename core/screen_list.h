#pragma once
// The campaign: a flat list of screens read from "main.ini" (levels, comic
// strips, the chapter map, bonus rounds and the end), and the decision what
// the game switches to when an entry is reached.
#include "core/text_source.h"
#include "core/trophy_counters.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TGameProgress;

class TCurrentScreen {
public:
    static constexpr int SCREENTYPE_LEVEL = 1;
    static constexpr int SCREENTYPE_COMIC = 2;
    static constexpr int SCREENTYPE_MAP = 3;
    static constexpr int SCREENTYPE_BONUS = 4;
    static constexpr int SCREENTYPE_VERSION = 5;
    static constexpr int SCREENTYPE_END = 6;

    int ScreenType = 0;
    std::string ScreenValue;

    void Clear() {
        ScreenType = 0;
        ScreenValue.clear();
    }
};

// An archive item's text (PakFiles.GetStream), nullopt when the archive has
// no item of that name.
using TPakTextSource = std::function<std::optional<std::string>(const std::string& name)>;

// What the game does on reaching a campaign entry. A level starts on the game
// screen as it is; every other entry changes the screen: a running screen
// fade is finished at once, the music fades out when a level is left, and a
// fade-out of length 0 (screen animation allowed, no sound channel) takes the
// game to the destination on the next tick.
struct TScreenChange {
    enum class Kind { None, StartLevel, ChangeScreen };
    enum class Destination { None, ComicStripScreen, BonusGameScreen, MapScreen, GameTitleScreen };

    Kind kind = Kind::None;
    Destination destination = Destination::None;
    std::string levelName; // StartLevel: for TBeforeLevel.Init
    int value = 0;         // the entry's number: strip, chapter of the map or bonus round
    int mapMoney = 0;      // MapScreen.Init's money
    int comicReturnScreen = 0;
    int musicFadeOutMs = 0;
    TTrophyCounterReset counterReset = TTrophyCounterReset::None;
};

class TScreenList {
public:
    static constexpr int DefaultFadeLength = 500; // ms
    static constexpr int ComicReturnNextScreen = 2;
    // Where a finished campaign is continued from.
    static constexpr int EndScreenListIndex = 6;

    // In file order; entry 0 is the version entry. Absent until LoadList.
    std::optional<std::vector<std::shared_ptr<TCurrentScreen>>> List;
    std::string ListVersion;
    std::shared_ptr<TCurrentScreen> PreviousScreen;
    std::shared_ptr<TCurrentScreen> CurrentScreen;

    // Reads "main.ini" through pak, the archive's items as 8-bit text; throws
    // TextFileError (the fatal road) naming levelDataPath + "main.ini" when it
    // is not there.
    int LoadList(const PakTextSource& pak, const std::string& levelDataPath);
    // The same from the file's text (8-bit lines; CR dropped).
    void LoadListText(std::string_view text);

    // Decides the switch to the entry at index: moves ScreenListIndex past the
    // version entry and to EndScreenListIndex at the end, and says what else
    // to do.
    TScreenChange DecideNextScreen(int index, TGameProgress& progress);
    // The whole switch for the current player: the decision, carried out by
    // the campaign switch that start-up sets. Nothing without a player.
    void SetNextScreen(int index);

    std::string GetCurrentLevelNo() const;
    const TCurrentScreen* EntryAt(int index) const;
};
