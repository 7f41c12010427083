#include "core/dialog_factories.h"

#include "core/game_globals.h"
#include "core/image_db.h"
#include "framework/game.h"
#include "platform/input.h"

namespace {

const TColor kDialogTextColor = TColor::Create(55, 0, 0);

TGameImagePtr DialogPicture(const char* name) {
    auto entry = FindImage(name);
    if (!entry) return nullptr;
    if (!entry->Loaded() && ImageDB) ImageDB->Load(*entry);
    return entry->image;
}

TDialogFont CaptionFont() {
    TDialogFont f;
    f.imageFont = ImageFont20;
    f.color = kDialogTextColor;
    return f;
}

void RestartLogicTimer() {
    if (Game) Game->FixedRateLogic.Init();
}

} // namespace

TDialogYesNoPtr YesNoDialogCreate(const std::string& text) {
    plat::FlushKeys();
    auto d = TDialogYesNo::Create(text, DialogPicture("dialog"), 10);
    d->CaptionFont = CaptionFont();
    d->DialogShadow = TShadow::Create(3, 3, 0.4f);
    d->CaptionY = 350;
    d->Menu->SetY(400);
    d->Start();
    RestartLogicTimer();
    return d;
}

TDialogOKPtr MessageDialogCreate(const std::string& text) {
    auto d = TDialogOK::Create(text, DialogPicture("dialog"));
    d->CaptionFont = CaptionFont();
    d->DialogShadow = TShadow::Create(3, 3, 0.4f);
    d->CaptionY = 350;
    d->Menu->CentreHoriz();
    d->Menu->SetY(400);
    d->Start();
    RestartLogicTimer();
    return d;
}
