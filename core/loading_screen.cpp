/*
 * Prepares the loading pictures, then steps and draws the bar. SpecialLoad comes first; after that
 * each MoveBar advances the bar, redraws and flips the display itself. Finished is copied from the
 * bar at every step and ends the drawing of the loading text.
 */
#include "core/loading_screen.h"

#include "core/asset_loading.h"
#include "framework/game.h"
#include "framework/image_load.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

MVLoadingScreen* GameLoadingScreen = nullptr;

// An empty name leaves out that picture.
void MVLoadingScreen::SpecialLoad(const std::string& backgroundName, const std::string& bar,
                                  const std::string& text) {
    name = "loading";
    if (!backgroundName.empty()) ImageLoad(backgroundName, 0, 1);
    if (!bar.empty()) {
        const std::string base = plat::StripExt(bar), ext = plat::ExtractExt(bar);
        // The two extra pictures are optional and named after the bar: "bar.png" looks for
        // "barempty.png" and "barfinal.png". The bar picture itself must load.
        const auto empty = LoadImageIfExists(Game->ImagePath + base + "empty." + ext);
        const auto final = LoadImageIfExists(Game->ImagePath + base + "final." + ext);
        LoadingBar.Init(LoadImageOrFail(Game->ImagePath + bar), empty, final);
    }
    if (!text.empty()) {
        LoadingTextImage = LoadImageOrFail(Game->ImagePath + text);
        // With its handle in the middle, the text is centred on LoadingX and LoadingY.
        LoadingTextImage->MidHandle();
    }
    LoadingX = ScreenWidth / 2;
    LoadingY = ScreenHeight / 2;
    Finished = 0;
    Game->MusicNone();
}

void MVLoadingScreen::Progress() {
    LoadingBar.Progress();
    Finished = LoadingBar.Finished;
    if (Finished) {
        plat::FlushInput();
        // Read afresh after the flush, so the next screen starts from the current pointer
        // position.
        Game->Mouse.UpdateCoords();
    }
}

void MVLoadingScreen::Draw() {
    TScreen::Draw();
    LoadingBar.Draw();
    plat::SetBlend(plat::Blend::Alpha);
    if (!Finished) DrawLoading(0);
    if (CustomDrawFunction) CustomDrawFunction();
}

void MVLoadingScreen::DrawLoading(int frame) {
    if (LoadingTextImage) plat::DrawImage(*LoadingTextImage, float(LoadingX), float(LoadingY), frame);
}

void MVLoadingScreen::MoveBar() {
    Progress();
    Draw();
    // Not synced: waiting for the display at each of the bar's steps would be
    // a large part of the start-up time.
    plat::Flip(false);
}

// GameLoadingScreen must be set before this is called.
void DrawLoadingBackground() {
    DrawLoadingScreenPictures();
    GameLoadingScreen->LoadingBar.Draw();
}
