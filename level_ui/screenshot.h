#pragma once
// Screenshots of the whole screen as JPEG files in the user's pictures
// folder, for the pause menu, the trophy room and the competition screen.
#include "platform/clock.h"

#include <functional>
#include <memory>
#include <string>

class TDialog;

// The OK dialogs that announce a screenshot, made by the title screen's
// dialog factories; game/ sets them.
struct TScreenshotDialogs {
    std::function<std::shared_ptr<TDialog>(const std::string& text)> MessageDialogCreate;
    std::function<std::shared_ptr<TDialog>(const std::string& text)> ErrorDialogCreate;
};
TScreenshotDialogs& ScreenshotDialogs();

// "Zindle Farm - YYYY-MM-DD HHNNSS screenshot.jpg" for that local time.
std::string ScreenshotFileName(const plat::LocalDateTime& when);
// The user's pictures folder with a trailing slash, or "" (the working
// folder) when it does not exist.
std::string ScreenshotFolder();

// Writes the last frame drawn, quality 90, under the current local time's
// name; path is set to the file's path. False when nothing was written (no
// frame, no writable folder, an encoder or write error); no partial file
// stays then. A second picture in the same second replaces the first.
bool SaveScreenshot(std::string& path);
// SaveScreenshot, then the pointer shown again and the OK dialog telling how
// it went; the sound "screenshot" plays only for a written file.
std::shared_ptr<TDialog> CaptureScreenshot();
