/*
 * Passes each logic and draw call to a round that Init builds afresh; until Init has run, both do
 * nothing.
 */
#include "frontend/bonus_game_screen.h"

#include "framework/game.h"
#include "framework/sound_channels.h"

void TBonusGameScreen::Init(int chapter) {
    BonusGame = std::make_shared<TBonusGame>();
    BonusGame->Init(chapter);
}

void TBonusGameScreen::Load() {
    name = "bonus";
    // Cleared first, so a repeated load without a game, sound bank or crowd sound leaves null
    // here, not the earlier channel.
    SoundChannel = nullptr;
    if (Game && SoundBank)
        if (TGameSoundPtr crowd = SoundBank->Find("bonuscrowd"))
            SoundChannel = Game->Channels.PlayGameSound(crowd, nullptr, 1);
}

void TBonusGameScreen::Start() {
    TScreen::Start();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0);
    Game->Mouse.On();
    Game->FixedRateLogic.Init();
    Game->IgnoreEscapeKey = 1;
}

void TBonusGameScreen::Logic() {
    if (BonusGame) BonusGame->Logic();
}

void TBonusGameScreen::Draw() {
    if (BonusGame) BonusGame->Draw();
}

int TBonusGameScreen::SetEscDestination() {
    return 0;
}
