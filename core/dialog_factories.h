#pragma once
// The small dialogs the front end and the level interface share. Each is
// built with the game's look and started at once. Building one restarts the
// fixed-rate timer, so a slow build causes no burst of catch-up ticks.
#include "framework/dialog.h"

#include <string>

// Flushes every key first.
TDialogYesNoPtr YesNoDialogCreate(const std::string& text);
TDialogOKPtr MessageDialogCreate(const std::string& text);
