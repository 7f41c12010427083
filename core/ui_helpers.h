#pragma once
// Helpers many screens share: menu buttons with on, off and selected
// pictures, a button with the game's button sounds, lines and blocks of
// bitmap-font text, and pointer hit tests.
#include "framework/bitmap_font.h"
#include "framework/menu.h"

#include <memory>
#include <string>

// --- Menu buttons ----------------------------------------------------------------
// A toggle: the picture name + "On" while on, else name; mouse-over picture
// the picture + "MO"; the button is called name either way.
TButtonPtr AddOnOffButton(TMenu& menu, int on, const std::string& name);
// "checkOn" or "check", called name.
TButtonPtr AddCheckBoxButton(TMenu& menu, int on, const std::string& name);
// Reloads the toggle's pictures from its own name for the new state and gives
// it the menu's sounds.
void SetOnOffButtonImages(const TMenu& menu, TButton& button, int on);
void SetCheckBoxImages(const TMenu& menu, TButton& button, int on);
// A tab: when name is the selected one (case-sensitive) its "On" pictures,
// the mouse-over picture name + "OnMO" (or name + "MO" without onMouseOver).
TButtonPtr AddSelectableButton(TMenu& menu, const std::string& name, const std::string& selected,
                               int onMouseOver);
// Gives every button of the menu the pictures of its state against selected
// (compared with the upper-cased button names).
void UpdateSelectedButtons(TMenu& menu, const std::string& selected, int onMouseOver);
// A button with pictures from the menu folder, centred horizontally with its
// top at 512, with the sounds "buttonMO" and "buttonclick".
TButtonPtr CreateSoundButton(const std::string& picture, const std::string& mouseOverPicture,
                             int frameWidth = 0, int frameHeight = 0, int frames = 1);

// --- Bitmap-font text ---------------------------------------------------------------
// Lines of a text block lie this far apart.
constexpr int TEXT_BLOCK_LINE_HEIGHT = 25;

// One line, rounded to whole pixels; centre moves x left by half the text's
// width; shadow draws the framework's text shadow under it.
void DrawBitmapTextLine(const std::string& text, float x, float y, TBitmapFont& font, int centreX = 0,
                        int rightAlign = 0, int shadow = 0, int centre = 0);
// The text's lines 25 pixels apart. The first line lies at y, or, with
// bottom set, so that the last one does, or, with a block height, so that
// the block is centred on y. x of -1 centres each line on the screen.
void DrawBitmapTextBlock(const std::string& text, float x, float y, TBitmapFont& font, int ignored = 0,
                         int bottom = 0, int centre = 0, int shadow = 0, int blockHeight = 0);
// The y of the first of lineCount lines drawn by DrawBitmapTextBlock.
int TextBlockFirstLineY(int lineCount, float y, int bottom, int blockHeight);

// --- Pointer tests -----------------------------------------------------------------
// The framework pointer strictly inside the rectangle.
int MouseInRect(int x1, int y1, int x2, int y2);
// The game's click state (GameMouse) inside the box, edges included.
int MouseInBox(int x1, int y1, int x2, int y2);
// MouseInBox over the sprite's position and size; 0 for none.
int MouseOverObject(const TSprite* sprite);

// A name from a script becomes a path: only a bare file name is taken (none
// of "/", "\\", ":", "..", or control characters).
bool IsBareFileName(const std::string& name);
// The voice-over of that name in the speech folder; null when the name is
// refused or no such sound loads.
std::shared_ptr<TGameSound> LoadVoiceOver(const std::string& file);
