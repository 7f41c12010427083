#pragma once
// Screenshots of the pause menu, the trophy room and the competition screen.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "framework/dialog.h"
#include "framework/game.h"

// Shows the pointer again and returns the OK dialog that announces the
// picture. The picture itself is not written yet.
inline TDialogOKPtr CaptureScreenshot() {
    if (Game) Game->Mouse.On();
    const std::string caption = GameText ? GameText->FindString("Saved Screenshot Windows") : std::string();
    auto dialog =
        TDialogOK::Create(caption, GameImages && GameImages->dialog ? GameImages->dialog->image : nullptr);
    dialog->Start();
    return dialog;
}
