#include "core/asset_loading.h"

#include "core/loading_screen.h"

// Until the picture and sound catalogues exist, the load only moves the bar
// as the real one will.
void LoadStartupImages() {}

void LoadAllSounds() {
    for (int i = 0; i < 3; ++i) GameLoadingScreen->MoveBar();
}

void LoadAllImages() {
    for (int i = 0; i < 39; ++i) GameLoadingScreen->MoveBar();
}

void DrawLoadingScreenPictures() {}

void DrawTitleBackdrop() {}
