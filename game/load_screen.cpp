/*
 * Does the whole start-up load inside one Draw call: it puts up the loading bar, loads the sounds
 * and pictures, then prepares the title screen and makes it current. GameLoadingScreen,
 * GameTitleScreen and Game must exist beforehand, as they are used without a check.
 */
#include "game/load_screen.h"

#include "core/asset_loading.h"
#include "core/loading_screen.h"
#include "core/screens.h"
#include "framework/game.h"
#include "framework/picture_decode_queue.h"
#include "frontend/title_screen.h"
#include "platform/graphics.h"
#include "platform/input.h"

TLoadScreen* LoadScreen = nullptr;

void TLoadScreen::Draw() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    plat::Flip(false);
    GameLoadingScreen->SpecialLoad("", "loadingbar.png", "");
    GameLoadingScreen->LoadingBar.Centre(ScreenHeight / 2 + 200);
    GameLoadingScreen->LoadingBar.Mode = 1;
    GameLoadingScreen->SetSteps(45);
    GameLoadingScreen->CustomDrawFunction = DrawLoadingBackground;
    plat::AutoMidHandle(true);
    GameLoadingScreen->Draw();
    GameLoadingScreen->MoveBar();
    {
        // The pictures decode on every core while the sounds load here.
        const auto pictures = StartDecodingPictures();
        LoadAllSounds();
        LoadAllImages(pictures.get());
    }
    GameLoadingScreen->MoveBar();
    GameTitleScreen->Load();
    GameTitleScreen->Start();
    Game->CurrentTScreen = GameTitleScreen;
    GameLoadingScreen->MoveBar();
    GameLoadingScreen->MoveBar();
    // Stops a fade that is still running or holding the screen black, so that the title screen
    // shows at once.
    Game->GameFade.Active = 0;
    Game->GameFade.Counter = 0;
    Game->GameFade.HoldBlack = 0;
    if (!plat::WindowHasFocus()) Game->SuspendedEvent = 1;
}
