/*
 * Runs a level as one screen, handing each tick and each frame on to the global GameGUI and
 * GamePlay. Load must come before Start, Logic and Draw, because it creates the GameGUI that they
 * use without a check.
 */
#include "game/game_screen.h"

#include "core/image_catalogue.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/tips_window.h"
#include "level_ui/game_gui.h"
#include "platform/graphics.h"
#include "platform/input.h"

TGameScreen* GameScreen = nullptr;

void TGameScreen::Load() {
    name = "game";
    ReleaseScreenImages(TImageScreen::Game);
    Game->Mouse.ParticleList.clear();
    Game->Mouse.ParticleFunc = nullptr;
    Game->FadeMusic = 0;
    GameGUI = std::make_unique<TGameGUI>();
    GameGUI->Load();
    if (TipsWindow) TipsWindow->Load();
}

void TGameScreen::Start() {
    TScreen::Start();
    GameGUI->Start();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0, 0);
    Game->Mouse.On();
    Game->IgnoreEscapeKey = 1;
    // Keys and clicks left over from the previous screen would otherwise act in the level's first
    // tick.
    plat::FlushInput();
    Game->FixedRateLogic.Init();
}

void TGameScreen::Logic() {
    GameGUI->Logic();
    // A trophy won in this tick's level logic is shown by the next GUI tick.
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->checkNewTrophies = 0;
    GamePlay->Logic();
}

void TGameScreen::Draw() {
    plat::Cls();
    plat::SetBlend(plat::Blend::Alpha);
    GamePlay->Draw();
    GameGUI->Draw();
}
