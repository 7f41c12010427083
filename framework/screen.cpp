/*
 * Gives screens their shared start, drawing and release: Start makes the screen current and resets
 * input and logic timing, Draw clears the display when no picture is held, and Kill drops that
 * picture.
 */
#include "framework/screen.h"

#include "framework/game.h"
#include "framework/image_load.h"
#include "platform/input.h"

void TScreen::Start() {
    if (Game) {
        Game->Mouse.On();
        Game->IgnoreEscapeKey = 0;
        Game->CurrentTScreen = this;
        Game->FixedRateLogic.Init();
    }
    plat::FlushInput();
}

void TScreen::Draw() {
    if (background) {
        const float hx = background->HandleX(), hy = background->HandleY();
        plat::DrawImage(*background, hx, hy);
    } else {
        plat::Cls();
    }
}

void TScreen::Kill() {
    background.reset();
}

void TScreen::ImageLoad(const std::string& file, int flags, int) {
    const std::string prefix = Game ? Game->ImagePath : std::string();
    background = LoadImageOrFail(prefix + file, flags);
}
