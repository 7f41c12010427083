/*
 * Applies one decision of the screen list to the running game. A level start only puts GamePlay
 * into its before-level state and leaves the current screen alone. A screen change ends a running
 * fade, starts a new one, resets trophy counters, then stores the destination and gives that
 * screen its start values where it needs them.
 */
#include "game/campaign_switch.h"

#include "core/save_data.h"
#include "core/screens.h"
#include "core/trophy_counters.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"

void ApplyScreenChange(const TScreenChange& change) {
    using Destination = TScreenChange::Destination;
    switch (change.kind) {
    case TScreenChange::Kind::None:
        return;
    case TScreenChange::Kind::StartLevel:
        if (!GamePlay) return;
        GamePlay->gameState = TGamePlay::GameStateBeforeLevel;
        GamePlay->beforeLevel.Init(change.levelName);
        return;
    case TScreenChange::Kind::ChangeScreen:
        break;
    }
    // A fade that runs would ignore the new one.
    if (Game->GameFade.Active) Game->GameFade.Finish();
    // Zero or less leaves the music playing as it is.
    if (change.musicFadeOutMs > 0) Game->MusicFadeOutSet(change.musicFadeOutMs);
    // Length 0: the change happens on the next tick.
    Game->GameFade.Init(0, 1, nullptr, 1);
    // Without save data or trophies there is nothing to reset, and the screen change goes on
    // regardless.
    if (CurrentSaveData && CurrentSaveData->trophies)
        ResetTrophyCounters(*CurrentSaveData->trophies, change.counterReset);
    switch (change.destination) {
    case Destination::ComicStripScreen:
        Game->DestinationTScreen = ComicStripScreen;
        ComicStripScreen->Init(change.value);
        ComicStripScreen->ReturnScreen = change.comicReturnScreen;
        break;
    case Destination::BonusGameScreen:
        Game->DestinationTScreen = BonusGameScreen;
        BonusGameScreen->Init(change.value);
        break;
    case Destination::MapScreen:
        Game->DestinationTScreen = MapScreen;
        MapScreen->Init(change.value, change.mapMoney);
        break;
    case Destination::GameTitleScreen:
        Game->DestinationTScreen = GameTitleScreen;
        break;
    // The fade set up above still runs, but DestinationTScreen keeps the value it had.
    case Destination::None:
        break;
    }
}
