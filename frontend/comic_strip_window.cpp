/*
 * Offers ten strips as a grid of pictures, and an unlocked one can be clicked to play it again.
 * One table gives each strip its position, pictures and caption for both the logic and the
 * drawing, so the clickable area cannot drift away from the picture. A click records the choice,
 * starts the fade to the strip screen and prepares that screen. The unlocked state is read again
 * from the current save on each pass, so nothing here has to be refreshed when it changes.
 */
#include "frontend/comic_strip_window.h"

#include "core/game_globals.h"
#include "core/image_db.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/screen_links.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <array>

TComicStripWindow* ComicStripWindow = nullptr;

namespace {
// The position is the centre of the picture, which the hit test relies on. The pictures are member
// pointers, so the table can be built before GameImages exists and is resolved only when drawing.
struct StripRow {
    int x, y;
    MVImagePtr TImages::*picture;
    MVImagePtr TImages::*locked;
    const char* caption;
    bool numbered;
};
const std::array<StripRow, TComicStripWindow::NumStrips> kStrips = {{
    {230, 200, &TImages::comic1, &TImages::comic1d, "Comic Chapter Field", true},
    {415, 200, &TImages::comic2, &TImages::comic2d, "Comic Chapter Field", true},
    {600, 200, &TImages::comic3, &TImages::comic3d, "Comic Chapter Field", true},
    {785, 200, &TImages::comic4, &TImages::comic4d, "Comic Chapter Field", true},
    {230, 350, &TImages::comic5, &TImages::comic5d, "Comic Chapter Field", true},
    {415, 350, &TImages::comic6, &TImages::comic6d, "Comic Chapter Field", true},
    {600, 350, &TImages::comic7, &TImages::comic7d, "Comic Chapter Field", true},
    {785, 350, &TImages::comic8, &TImages::comic8d, "Comic Chapter Field", true},
    {415, 500, &TImages::comic9, &TImages::comic9d, "Comic End Field", false},
    {600, 500, &TImages::comic10, &TImages::comic10d, "Comic Credits Field", false},
}};
} // namespace

// Strip 10 is answered before the save is looked at, so it is open even without a player. Other
// numbers outside 1 to 9 count as locked. The save counts from zero: strip 3 reads entry 2.
int TComicStripWindow::StripUnlocked(int strip) {
    if (strip == NumStrips) return 1;
    if (strip < 1 || strip > NumStrips || !CurrentSaveData) return 0;
    return CurrentSaveData->UnlockedComicStrips[size_t(strip - 1)] ? 1 : 0;
}

void TComicStripWindow::Load() {
    Menu = NewMenu();
    AddButton(*Menu, "ok2", "ok2MO", "ok")->OKButton = 1;
    Menu->MakeRow(15);
    Menu->SetY(600);
    LoadCommon();
    // A choice kept from the last visit would make LogicStrip ignore a click on that same strip.
    ChosenStrip = 0;
}

// Returns 0 while the closing fade runs, when it ends and on the Escape that starts it; otherwise
// 1, even when the window is not active.
int TComicStripWindow::Logic() {
    if (active) {
        FadeIn->Manage();
        if (FadeOutEnded()) {
            active = 0;
            return 0;
        }
        if (!FadeOutRuns()) Menu->Manage(0, 0);
    }
    if (FadeOutRuns()) return 0;
    if (active && KeyHitChecked(plat::vk::Escape)) {
        if (Game) Game->EscapeSoundPlay();
        Hide();
        return 0;
    }
    if (active) {
        LogicWindow();
        LogicAnimation();
        LogicStrips();
    }
    return 1;
}

void TComicStripWindow::LogicWindow() {
    if (Menu->Clicked("ok")) Hide();
}

void TComicStripWindow::LogicStrips() {
    for (int s = 1; s <= NumStrips; ++s) {
        const StripRow& row = kStrips[size_t(s - 1)];
        LogicStrip(s, row.x, row.y, StripUnlocked(s));
    }
}

void TComicStripWindow::LogicStrip(int strip, int x, int y, int unlocked) {
    if (!unlocked || !GameMouse || GameMouse->LeftClick() != 1 || !IsMouseOverStrip(x, y)) return;
    // A second click on the strip already chosen would enter its score twice.
    if (strip == ChosenStrip) return;
    // Only the same strip is refused above; clicking a different one replaces the choice.
    ChosenStrip = strip;
    FadeOutToScreen(ComicStripScreen, DefaultFadeLength);
    if (!ComicStripScreen) return;
    ComicStripScreen->Init(strip);
    // Set after Init, so this value stands whatever Init does to the field.
    ComicStripScreen->ReturnScreen = TComicStripScreen::ComicReturnTrophyRoom;
}

int TComicStripWindow::IsMouseOverStrip(int x, int y) {
    if (!GameImages || !GameImages->comic1 || !GameMouse) return 0;
    MVImage& first = *GameImages->comic1;
    // The size comes from comic1 even when strip 1 is locked and its picture has not been drawn,
    // so it is loaded here on demand.
    if (!first.Loaded() && ImageDB) ImageDB->Load(first);
    if (!first.image) return 0;
    // Half sizes around the centre: a picture of 180 by 120 at (230, 200) would cover 140 to 320
    // across and 140 to 260 down.
    const int hw = first.image->w / 2, hh = first.image->h / 2;
    return MouseInBox(x - hw, y - hh, x + hw, y + hh);
}

void TComicStripWindow::DrawWindow() {
    float sx = 1, sy = 1;
    // The popup and the banner need fixed scales of their own; the scale found here is put back
    // before the header and strips are drawn.
    plat::GetScale(sx, sy);
    if (GameImages && GameImages->backgroundPopup) {
        plat::SetScale(1.6f, 1.6f);
        GameImages->backgroundPopup->Draw(512, 384);
    }
    plat::SetScale(1, 1);
    if (GameImages && GameImages->banner) GameImages->banner->Draw(512, 85);
    plat::SetScale(sx, sy);
    // The shadow offset is global, so it is changed for the header alone and then restored for
    // other text.
    const float shadowX = float(int(TextShadowX)), shadowY = float(int(TextShadowY));
    TextShadowX = TextShadowY = 2;
    DrawHeader(WindowText("Comic Strips Header"), 59);
    TextShadowX = shadowX;
    TextShadowY = shadowY;
    DrawStrips();
    Menu->Draw(0, 0);
}

void TComicStripWindow::DrawStrips() {
    if (!GameImages) return;
    for (int s = 1; s <= NumStrips; ++s) {
        const StripRow& row = kStrips[size_t(s - 1)];
        DrawStrip(s, GameImages->*row.picture, GameImages->*row.locked, row.x, row.y, StripUnlocked(s));
    }
}

void TComicStripWindow::DrawStrip(int strip, MVImagePtr picture, MVImagePtr locked, int x, int y,
                                  int unlocked) {
    if (unlocked) {
        if (picture) picture->Draw(float(x), float(y));
        // The highlight goes over the picture and only for unlocked strips, matching what
        // LogicStrip accepts.
        if (GameImages->comicOver && IsMouseOverStrip(x, y)) GameImages->comicOver->Draw(float(x), float(y));
    } else if (locked) {
        locked->Draw(float(x), float(y));
    }
    const StripRow& row = kStrips[size_t(strip - 1)];
    if (Font20) {
        plat::SetColor(55, 0, 0);
        std::string caption = WindowText(row.caption);
        // Strips 1 to 8 share one caption text and differ by the number added here; 9 and 10 have
        // texts of their own.
        if (row.numbered) caption += std::to_string(strip);
        DrawBitmapTextLine(caption, float(x), float(y + 60), *Font20, 1);
    }
    // Back to white, or the dark caption colour would carry over to the next picture.
    plat::SetColor(255, 255, 255);
}
