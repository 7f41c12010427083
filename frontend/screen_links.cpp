/*
 * Starts screen music, fades out towards another screen, and moves the campaign on by one entry.
 */
#include "frontend/screen_links.h"

#include "core/morvane_game.h"
#include "core/save_data.h"
#include "farm/game_play.h"
#include "framework/game.h"

void PlayScreenMusic(const std::string& name) {
    if (!MorvaneGame) return;
    MorvaneGame->MusicStreamLoad(name, 1);
    MorvaneGame->MusicStreamPlay();
}

void FadeOutToScreen(TScreen* destination, int musicFadeMs) {
    if (!Game) return;
    if (musicFadeMs > 0) Game->MusicFadeOutSet(musicFadeMs);
    // Finished first, so that the Init below starts from an idle fade.
    if (Game->GameFade.Active) Game->GameFade.Finish();
    Game->GameFade.Init(DefaultFadeLength, 1, nullptr, 1);
    Game->DestinationTScreen = destination;
}

void HandBackToCampaign() {
    if (GamePlay) {
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        GamePlay->HasBeenSetToNextScreen = 0;
    }
    // Without current progress no index moves, yet the game state above is still set.
    if (TGameProgress* progress = CurrentGameProgress()) ++progress->ScreenListIndex;
}
