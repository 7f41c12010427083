/*
 * Grabs the screen, writes it as a JPEG and returns a dialog that reports the outcome.
 * SaveScreenshot fills in the path even when it fails, so CaptureScreenshot can name the file in
 * its error text.
 */
#include "level_ui/screenshot.h"

#include "core/game_globals.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/system.h"

#include <cstdio>

namespace {
constexpr int kJpegQuality = 90;

std::string FindGameText(const std::string& key) {
    return GameText ? GameText->FindString(key) : std::string();
}
} // namespace

TScreenshotDialogs& ScreenshotDialogs() {
    // Built on the first call, so the factories can be set whatever the order of start-up.
    static TScreenshotDialogs dialogs;
    return dialogs;
}

std::string ScreenshotFileName(const plat::LocalDateTime& t) {
    char name[80];
    // Zero-padded fields of fixed width make names sort by time: 07:08:09 becomes 070809.
    std::snprintf(name, sizeof name, "Zindle Farm - %04d-%02d-%02d %02d%02d%02d screenshot.jpg", t.year,
                  t.month, t.day, t.hour, t.minute, t.second);
    return name;
}

std::string ScreenshotFolder() {
    const std::string folder = plat::PicturesFolder();
    return plat::FileType(folder) == plat::FileKind::Folder ? folder : std::string();
}

bool SaveScreenshot(std::string& path) {
    const plat::Pixmap frame = plat::GrabScreen();
    // Joined without a separator, so the folder must bring its own trailing slash.
    path = ScreenshotFolder() + ScreenshotFileName(plat::LocalNow());
    // An empty frame stops here, before the encoder is called.
    return !frame.Empty() && plat::SaveJpeg(frame, path, kJpegQuality);
}

std::shared_ptr<TDialog> CaptureScreenshot() {
    std::string path;
    const bool written = SaveScreenshot(path);
    if (Game) Game->Mouse.On();
    const TScreenshotDialogs& dialogs = ScreenshotDialogs();
    if (!written) {
        const std::string text = FindGameText("Screenshot Failed") + path;
        // An unset factory gives a null dialog, which callers must expect.
        return dialogs.ErrorDialogCreate ? dialogs.ErrorDialogCreate(text) : nullptr;
    }
    if (Game && SoundBank) Game->Channels.PlayGameSound(SoundBank->Find("screenshot"), nullptr, 1.0f, 0);
    const std::string text = FindGameText("Saved Screenshot Windows");
    return dialogs.MessageDialogCreate ? dialogs.MessageDialogCreate(text) : nullptr;
}
