/*
 * Builds the shared dialogs from a few helpers that supply the picture, the fonts and the timer
 * restart, then sets fixed positions. Error and message dialogs are the same OkDialog under two
 * names. EnterNameDialogCreate is the one builder here that returns its dialog without calling
 * Start.
 */
#include "core/dialog_factories.h"

#include "core/game_globals.h"
#include "core/image_db.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "framework/game.h"
#include "platform/input.h"

namespace {

const TColor kDialogTextColor = TColor::Create(55, 0, 0);

// Loads the picture on first use. An unknown name gives null; without an ImageDB the entry's image
// is returned as it stands, loaded or not.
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

TDialogFont EntryFont() {
    TDialogFont f;
    f.imageFont = ImageFont20;
    f.color = TColor::Create(255, 255, 255);
    f.shadow = TShadow::Create(2, 2, 0.5f);
    return f;
}

void RestartLogicTimer() {
    // Game may be null, in which case there is no timer to restart.
    if (Game) Game->FixedRateLogic.Init();
}

TDialogOKPtr OkDialog(const std::string& text) {
    auto d = TDialogOK::Create(text, DialogPicture("dialog"));
    d->CaptionFont = CaptionFont();
    d->DialogShadow = TShadow::Create(3, 3, 0.4f);
    d->CaptionY = 350;
    d->Menu->CentreHoriz();
    d->Menu->SetY(400);
    d->Start();
    // Comes after the picture load and the layout, so the time they took is not made up in ticks.
    RestartLogicTimer();
    return d;
}

} // namespace

TDialogTextInputPtr WarpZoneDialogCreate(int /*withCancel*/) {
    RestartLogicTimer();
    auto d = TDialogTextInput::Create("Warp Zone!", DialogPicture("dialog"), 10);
    d->TextInput.AllowExtendedChars = 1;
    d->CaptionFont = CaptionFont();
    d->SetupText(EntryFont(), 90);
    d->DialogShadow = TShadow::Create(2, 2, 0.5f);
    d->CaptionY = 300;
    d->TextY = 355;
    // Always with Cancel: there is a way back to the title.
    d->MenuCreate(1, 50, 400);
    d->Menu->CentreHoriz();
    d->Start();
    RestartLogicTimer();
    return d;
}

TDialogTextInputPtr EnterNameDialogCreate(int withCancel) {
    RestartLogicTimer();
    // Without a GameText table the English caption is used.
    auto d = TDialogTextInput::Create(GameText ? GameText->FindString("Enter Name") : "Enter Name",
                                      DialogPicture("dialog2"), kMaxProfileNameLength);
    d->TextInput.BannedChars = kBannedNameChars;
    d->TextInput.AllowExtendedChars = 1;
    // The name check and the error dialog are handed over as functions, so the framework's dialog
    // needs no knowledge of profiles.
    d->ErrorCheckFunc = PlayerNameCheck;
    d->ErrorDialogFunc = ErrorDialogCreate;
    d->CaptionFont = CaptionFont();
    d->SetupText(EntryFont(), 60);
    d->DialogShadow = TShadow::Create(2, 2, 0.5f);
    d->CaptionY = 300;
    d->TextY = 355;
    d->MenuCreate(withCancel, 10, 400);
    // Needs the buttons that MenuCreate made, since front() requires at least one. A first button
    // at x 200 puts the menu at 210.
    d->Menu->SetX(d->Menu->buttons.front()->x + 10);
    RestartLogicTimer();
    return d;
}

TDialogOKPtr ErrorDialogCreate(const std::string& text) {
    return OkDialog(text);
}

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
    return OkDialog(text);
}
