/*
 * Steps the campaign's saved screen position by a relative amount, re-arms the game play's
 * next-screen state and only then changes to the game screen.
 */
#include "frontend/campaign_return.h"

#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"

void ReturnToCampaign(int advance) {
    if (TGameProgress* progress = CurrentGameProgress()) progress->ScreenListIndex += advance;
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
    if (Game && GameScreenBase) Game->ChangeScreenTo(GameScreenBase);
}
