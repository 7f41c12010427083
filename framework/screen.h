#pragma once
// A screen of the game: the title, a level, the trophy room... The game
// object runs the current screen's Logic every tick and its Draw every frame.
#include "platform/graphics.h"

#include <string>

class TScreen {
public:
    virtual ~TScreen() = default;
    // Called by the screen change before Start.
    virtual void Load() {}
    // Base start: shows the framework pointer, clears IgnoreEscapeKey, becomes
    // the current screen, flushes input and restarts the logic timer.
    virtual void Start();
    virtual void Logic() {}
    // Base draw: the background picture, or a cleared screen.
    virtual void Draw();
    // Called when the screen is left; releases the background.
    virtual void Kill();
    // The screen's own keys, handled by the game object's ReadKeys.
    virtual void SpecificKeys() {}
    // Escape, when the game object's own handling is on (IgnoreEscapeKey 0).
    // The return value is kept for screens that report what they did.
    virtual int SetEscDestination() { return 0; }

    // Loads the background picture from the image folder; fatal when missing.
    void ImageLoad(const std::string& file, int flags = -1, int midHandle = 1);

    std::string name;
    plat::ImagePtr background;
};
