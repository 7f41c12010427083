#pragma once
// The small dialogs the front end and the level interface share. Each is
// built with the game's look; the OK, error and yes/no dialogs are started at
// once. Building one restarts the fixed-rate timer, so a slow build causes no
// burst of catch-up ticks.
#include "framework/dialog.h"

#include <string>

// "Warp Zone!": a number typed to jump in the campaign (OK and Cancel).
TDialogTextInputPtr WarpZoneDialogCreate(int withCancel);
// "Enter Name": the player-name rules, checked by PlayerNameCheck; OK only or
// OK and Cancel.
TDialogTextInputPtr EnterNameDialogCreate(int withCancel);
TDialogOKPtr ErrorDialogCreate(const std::string& text);
// Flushes every key first.
TDialogYesNoPtr YesNoDialogCreate(const std::string& text);
TDialogOKPtr MessageDialogCreate(const std::string& text);
