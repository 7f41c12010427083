/*
 * Passes the level interface's drawing on to the platform layer and the bitmap font, and records
 * it when GuiDrawLog is set. Rotation, Alpha and Colour keep a copy of what they set, which each
 * log entry carries; a value set on plat directly does not reach the log.
 */
#include "level_ui/gui_draw.h"

#include "core/game_globals.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "platform/graphics.h"

std::vector<TGuiDrawEntry>* GuiDrawLog = nullptr;

namespace gui {

namespace {
float g_rotation = 0, g_alpha = 1;
int g_r = 255, g_g = 255, g_b = 255;

void Log(std::string what, float x, float y) {
    if (GuiDrawLog) GuiDrawLog->push_back({std::move(what), x, y, g_rotation, g_alpha, g_r, g_g, g_b});
}
} // namespace

MVImagePtr Catalogue(MVImagePtr TImages::*field) {
    return GameImages ? GameImages->*field : nullptr;
}

int ImageW(const MVImagePtr& img) {
    if (!img) return 0;
    // The size is known only once the image is loaded, so asking for it may trigger the load; if
    // there is still no image, the result is 0.
    if (!img->Loaded() && ImageDB) ImageDB->Load(*img);
    return img->image ? img->image->w : 0;
}

int ImageH(const MVImagePtr& img) {
    if (!img) return 0;
    if (!img->Loaded() && ImageDB) ImageDB->Load(*img);
    return img->image ? img->image->h : 0;
}

void DrawPic(const char* name, const MVImagePtr& img, float x, float y) {
    // Logged before the null test, so a picture that is missing still leaves an entry.
    Log(name, x, y);
    if (img) img->Draw(x, y);
}

void DrawText(const std::string& text, float x, float y, TBitmapFont* font, int centre, int shadow) {
    Log("text:" + text, x, y);
    if (font) DrawBitmapTextLine(text, x, y, *font, 0, 0, shadow, centre);
}

void DrawTextRight(const std::string& text, float x, float y, TBitmapFont* font) {
    Log("text:" + text, x, y);
    if (font) DrawBitmapTextLine(text, x, y, *font, 0, 1);
}

void Rotation(float degrees) {
    g_rotation = degrees;
    plat::SetRotation(degrees);
}

void Alpha(float a) {
    g_alpha = a;
    plat::SetAlpha(a);
}

void Colour(int r, int g, int b) {
    g_r = r, g_g = g, g_b = b;
    plat::SetColor(r, g, b);
}

void PlaySound(const char* name) {
    if (!Game || !SoundBank) return;
    if (auto sound = SoundBank->Find(name)) Game->Channels.PlayGameSound(sound, nullptr, 1.0f, 0);
}

int GameType() {
    // -1 stands for no current save.
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

std::string Text(const char* key) {
    // Without a text table the key itself is returned, so "Paused Header" would appear as written.
    return GameText ? GameText->FindString(key) : std::string(key);
}

} // namespace gui
