/*
 * Runs the profile list dialog: starting it fills the list, and the delete check answers the
 * current selection with an error or a yes/no sub-dialog, which Draw then paints over the frame
 * and list.
 */
#include "framework/player_manager.h"

#include "framework/banks.h"
#include "framework/game.h"
#include "platform/graphics.h"

void TPlayerManager::Start() {
    TDialog::Start();
    FillList();
}

void TPlayerManager::ClickSound() const {
    if (Game && Menu && Menu->SoundClick) Game->Channels.PlayGameSound(Menu->SoundClick);
}

void TPlayerManager::DeleteProfileCheck() {
    if (!ListBox || ListBox->Index < 0) return;
    // Returns before the confirmation even without an error factory, so the last profile is not
    // offered for deletion.
    if (ListBox->Strings.size() == 1) {
        if (ErrorDialogFunc) DialogOK = ErrorDialogFunc(MessageCannotDelete);
        return;
    }
    if (DialogYesNoFunc) DialogYesNo = DialogYesNoFunc(MessageConfirmDelete);
}

void TPlayerManager::DrawSubDialogs() {
    if (EnterName) EnterName->Draw();
    if (DialogOK) DialogOK->Draw();
    if (DialogYesNo) DialogYesNo->Draw();
}

int TPlayerManager::Draw() {
    if (!active_) return 0;
    DrawFrame();
    if (ListBox) ListBox->Draw(X, Y);
    if (FrontFrame && FrontFrame->image)
        plat::DrawImage(*FrontFrame->image, float(ScreenWidth) / 2 + X, float(ScreenHeight) / 2 + Y);
    DrawSubDialogs();
    return 1;
}
