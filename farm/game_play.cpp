/*
 * Drives a level through gameState: Logic and Draw each pick the handler for the current state,
 * and the handlers may change it for the next step. Music runs apart from that state, with
 * CurrentMusicSong holding the number of the song to play next. Leaving a level passes through
 * LogicSetNextScreen, whose HasBeenSetToNextScreen latch keeps repeated ticks from asking for the
 * next screen again.
 */
#include "farm/game_play.h"

#include "core/level_data.h"
#include "core/morvane_game.h"
#include "core/save_data.h"
#include "farm/magic.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "platform/clock.h"

std::unique_ptr<TGamePlay> GamePlay;

std::function<bool(const TScreen* destination)> FarmShownUnderFadeTo;

TGamePlay::TGamePlay()
    : farmplay(std::make_shared<TFarmplay>()), effectHandler(std::make_shared<TEffectHandler>()) {
    // The effects look at the farm state and the plant spell of whichever farm
    // play is current.
    effectHandler->farm.farmState = [this] { return farmplay ? farmplay->farmState : 0; };
    effectHandler->farm.animPlantSpell = [this]() -> MVAnimation* {
        return farmplay && farmplay->magic ? farmplay->magic->animPlantSpell.get() : nullptr;
    };
}

TGamePlay::~TGamePlay() = default;

void TGamePlay::Init() {
    FarmShop.Init();
    spellbook.Init();
    RoundStartWindow.Init();
    RoundEndWindow.Init();
    RoundFailedWindow.Init();
    CustomerListWindow.Init();
    if (Game) Game->FixedRateLogic.Init();
}

void TGamePlay::Logic() {
    // Music comes before the menu check, so the next song can still start while an open menu holds
    // the level.
    LogicMusic();
    if (GameGUI && ((GameGUI->gameMenu && GameGUI->gameMenu->Active) || GameGUI->DoNotProcessLogic())) return;
    switch (gameState) {
    case GameStatePlaying:
        LogicPlaying();
        break;
    case GameStateLevelComplete:
        LogicLevelComplete();
        break;
    case GameStateSetNextScreen:
        LogicSetNextScreen();
        break;
    default:
        break;
    }
    // The state is tested again because the handler above may just have ended the level; effects
    // then stop in the same tick.
    if (gameState == GameStatePlaying && farmplay->farmState == TFarmplay::farmStatePlaying)
        effectHandler->Logic(0, nullptr);
}

void TGamePlay::LogicMusic() {
    if (Game && Game->Music && Game->MusicStopped) PlayIngameMusic();
}

void TGamePlay::LogicSetNextScreen() {
    if (HasBeenSetToNextScreen) return;
    // Set before the progress check, so a call without a player uses up the latch too; it must be
    // cleared before another attempt can work.
    HasBeenSetToNextScreen = 1;
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return; // no player, no campaign to go on with
    if (CurrentSaveData->gameType == GameModeFree) {
        gameState = GameStateBeforeLevel;
        beforeLevel.InitFreeMode();
        return;
    }
    ScreenList.SetNextScreen(progress->ScreenListIndex);
}

void TGamePlay::LogicPlaying() {
    farmplay->Logic();
}

void TGamePlay::LogicLevelComplete() {
    levelComplete.Logic();
}

void TGamePlay::Draw() {
    switch (gameState) {
    case GameStatePlaying:
        DrawPlaying();
        break;
    case GameStateLevelComplete:
        DrawLevelComplete();
        break;
    case GameStateSetNextScreen:
        // During a fade the farm is drawn only if the installed predicate accepts the destination;
        // with no predicate set, nothing is drawn here.
        if (Game && Game->GameFade.Active && Game->DestinationTScreen && FarmShownUnderFadeTo &&
            FarmShownUnderFadeTo(Game->DestinationTScreen))
            DrawPlaying();
        break;
    default:
        break;
    }
}

void TGamePlay::DrawPlaying() {
    if (!JustStartedNewGame) farmplay->Draw();
}

void TGamePlay::DrawLevelComplete() {
    levelComplete.Draw();
}

void TGamePlay::PlayIngameMusic() {
    PlayIngameMusicNormal();
}

void TGamePlay::PlayIngameMusicNormal() {
    const TGameProgress* progress = CurrentGameProgress();
    const int mode = CurrentSaveData ? CurrentSaveData->gameType : -1;
    // The first level of the campaign starts with song 1, forced even if it is already playing,
    // and leaves song 2 as the next.
    if (progress && (mode == GameModeRelaxed || mode == GameModeNormal) && progress->CurrentChapter == 1 &&
        progress->CurrentLevel == 1) {
        PlayStreamMusic("music1.ogg", 0, 1);
        CurrentMusicSong = 2;
        return;
    }
    // No song chosen yet (or a number from elsewhere): the first song.
    if (CurrentMusicSong < 1 || CurrentMusicSong > MUSIC_INGAME_SONGS_COUNT) CurrentMusicSong = 1;
    PlayStreamMusic("music" + std::to_string(CurrentMusicSong) + ".ogg", 0, 0);
    // Moves on after each request and wraps round: after song 5 the number becomes 6 and is put
    // back to 1.
    ++CurrentMusicSong;
    if (CurrentMusicSong > MUSIC_INGAME_SONGS_COUNT || CurrentMusicSong <= 0) CurrentMusicSong = 1;
}

void TGamePlay::PlayStreamMusic(const std::string& name, int loop, int force) {
    PlayStreamMusicNormal(name, loop, force);
}

void TGamePlay::PlayStreamMusicNormal(const std::string& name, int loop, int force) {
    if (!Game) return;
    // The fade counters are cleared before the early returns, so asking for the song already
    // playing also cancels a fade under way.
    Game->MusicFadeInCounter = 0;
    Game->MusicFadeOutCounter = 0;
    // An unforced request for the running song leaves it playing instead of starting it over; a
    // stopped one is loaded again.
    if (!force && name == Game->MusicFileName && !Game->MusicStopped) return;
    if (Game->SoundDriver.empty() || Game->SoundDriver == "None") return;
    if (!MorvaneGame) return;
    MorvaneGame->MusicStreamStop();
    Game->MusicSample = nullptr;
    Game->MusicLooped = loop;
    Game->MusicRestart = 1;
    Game->MusicFileName = name;
    MorvaneGame->MusicStreamLoad(name, loop);
    MorvaneGame->MusicStreamPlay();
}

// Only proposes a number and leaves CurrentMusicSong unchanged, so the caller has to store the
// result for it to take effect.
int TGamePlay::GetNewSong() {
    const TLevelData* data = CurrentLevelData();
    if (data && data->ChapterNumber == 1 && data->LevelNumber == 1) return 1;
    if (CurrentMusicSong == -1) return plat::Rand(1, MUSIC_INGAME_SONGS_COUNT);
    return CurrentMusicSong;
}
