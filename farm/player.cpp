#include "farm/player.h"

#include "core/image_db.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"

void TPlayer::ToggleDigMode() {
    calls.push_back("ToggleDigMode");
    isShowingDigPointer = !isShowingDigPointer;
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
}

void TPlayer::TurnOffDigMode() {
    calls.push_back("TurnOffDigMode");
    isShowingDigPointer = 0;
}

void TPlayer::ToggleSowing(int crop) {
    calls.push_back("ToggleSowing " + std::to_string(crop));
    isShowingPlantPointer = crop;
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
}

void TPlayer::SpellModeTurnOff() {
    calls.push_back("SpellModeTurnOff");
    isShowingSpellPointer = 0;
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
}

void TPlayer::TurnOnDeleteMode() {
    calls.push_back("TurnOnDeleteMode");
    isShowingDeletePointer = 1;
    GamePlay->farmplay->farmState = TFarmplay::farmStateDeleteItem;
}

void TPlayer::TurnOffDeleteMode() {
    calls.push_back("TurnOffDeleteMode");
    isShowingDeletePointer = 0;
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
}

void TPlayer::Draw() {
    if (MVImagePtr picture = FindImage("player")) picture->Draw(sx, sy);
}
