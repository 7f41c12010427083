#include "frontend/trophy_room_screen.h"

#include "core/screens.h"
#include "framework/game.h"
#include "frontend/campaign_return.h"
#include "frontend/title_screen.h"

TTrophyRoomScreen* TrophyRoomScreen = nullptr;

void TTrophyRoomScreen::Logic() {
    if (Game->DestinationTScreen) return;
    switch (ReturnScreen) {
    case 2:
        Game->ChangeScreenTo(GameScreenBase);
        break;
    case 3:
        ReturnToCampaign(1);
        break;
    default:
        Game->ChangeScreenTo(GameTitleScreen);
        break;
    }
}
