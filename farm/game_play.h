#pragma once
// The level's game play: owns the level play state, the shop, the spell book,
// the round windows, the customer list and the level's effects; runs the level
// per tick and draws it per frame for the game screen, keeps the in-level
// music going and hands back to the campaign's screen list when a level is
// over.
#include "core/effect_handler.h"
#include "core/screen_list.h"
#include "farm/before_level.h"
#include "farm/farm_play.h"
#include "level_ui/customer_list_window.h"
#include "level_ui/round_end_window.h"
#include "level_ui/round_start_window.h"
#include "level_ui/shop.h"
#include "level_ui/spellbook.h"

#include <functional>
#include <memory>
#include <string>

class TGamePlay {
public:
    static constexpr int GameStateBeforeLevel = 0; // between levels; only the music runs
    static constexpr int GameStatePlaying = 1;
    static constexpr int GameStateLevelComplete = 2;
    static constexpr int GameStateNotInProgress = 3;
    // The level is over; the next campaign screen is to be started.
    static constexpr int GameStateSetNextScreen = 4;

    // The in-level songs are "music1.ogg" to "music5.ogg".
    static constexpr int MUSIC_INGAME_SONGS_COUNT = 5;

    TGamePlay();
    virtual ~TGamePlay();

    void Clear() {}
    // The shop, the spell book and the windows, the effects' screen, and no
    // burst of catch-up ticks after a slow set-up or load.
    void Init();
    // One logic tick, called by the game screen after the level GUI's.
    void Logic();
    void LogicMusic();
    // Ends the level once: asks the screen list for the player's next
    // campaign screen (free mode starts its own level instead).
    void LogicSetNextScreen();
    void LogicPlaying();
    void LogicLevelComplete();
    // One frame, before the level GUI draws.
    void Draw();
    void DrawPlaying();
    void DrawLevelComplete();
    void PlayIngameMusic();
    void PlayIngameMusicNormal();
    // The music call of every screen of the game.
    void PlayStreamMusic(const std::string& name, int loop, int force);
    void PlayStreamMusicNormal(const std::string& name, int loop, int force);
    // The song for a level start.
    int GetNewSong();

    int gameState = GameStatePlaying;
    int gameType = 0; // set at creation, never read
    TScreenList ScreenList;
    // 1 once LogicSetNextScreen has run for the current end of a screen; the
    // screens that set GameStateSetNextScreen clear it.
    int HasBeenSetToNextScreen = 0;
    TBeforeLevel beforeLevel;
    TLevelComplete levelComplete;
    std::shared_ptr<TFarmplay> farmplay;
    TFarmShop FarmShop;
    TSpellbook spellbook;
    TRoundStartWindow RoundStartWindow;
    TRoundEndWindow RoundEndWindow;
    TRoundFailedWindow RoundFailedWindow;
    TCustomerListWindow CustomerListWindow;
    std::shared_ptr<TEffectHandler> effectHandler;
    int CurrentMusicSong = -1; // 1..5 of the next song; -1 until one is chosen
    // Set by the title screen's new game; while set the farm is not drawn.
    int JustStartedNewGame = 0;
    // The next level start starts a new song even after a level.
    int forcePlayMusic = 0;
};

extern std::unique_ptr<TGamePlay> GamePlay;

class TScreen;
// True for the screens under whose fade the finished level stays visible (the
// game screen, the trophy room, the bonus round, the comic strip); start-up
// sets it.
extern std::function<bool(const TScreen* destination)> FarmShownUnderFadeTo;
