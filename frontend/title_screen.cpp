#include "frontend/title_screen.h"

#include "core/asset_loading.h"
#include "core/screens.h"
#include "platform/graphics.h"

TTitleScreen* GameTitleScreen = nullptr;

void TTitleScreen::Load() {
    name = "title";
}

void TTitleScreen::Start() {
    TScreen::Start();
}

void TTitleScreen::Logic() {}

void TTitleScreen::Draw() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    DrawTitleBackdrop();
}
