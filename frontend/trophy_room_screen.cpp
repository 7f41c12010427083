#include "frontend/trophy_room_screen.h"

#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/screen_links.h"
#include "frontend/title_screen.h"

TTrophyRoomScreen* TrophyRoomScreen = nullptr;

void TTrophyRoomScreen::Logic() {
    if (Game->DestinationTScreen) return;
    switch (ReturnScreen) {
    case 2:
        FadeOutToScreen(GameScreenBase, 0);
        if (GamePlay) GamePlay->forcePlayMusic = 1;
        Game->SpeechOn();
        break;
    case 3:
        HandBackToCampaign();
        FadeOutToScreen(GameScreenBase, 0);
        break;
    default:
        FadeOutToScreen(GameTitleScreen, 0);
        break;
    }
}
