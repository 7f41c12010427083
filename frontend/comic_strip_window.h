#pragma once
// The comic-strip chooser of the trophy room: the ten strips as pictures;
// an unlocked one, clicked, plays again on the comic strip screen, which
// then returns to the trophy room.
#include "core/image_catalogue.h"
#include "frontend/overlay_window.h"

class TComicStripWindow : public TOverlayWindow {
public:
    static constexpr int NumStrips = 10;

    // Also closes a chooser left open when a strip was chosen.
    void Load();
    int Logic() override;
    void LogicWindow();
    void LogicStrips();
    void LogicStrip(int strip, int x, int y, int unlocked);
    // The pointer over a strip's picture at (x, y); every strip has comic1's size.
    int IsMouseOverStrip(int x, int y);
    // The unlocked state of a strip of the current player; strip 10 always.
    static int StripUnlocked(int strip);

    // The strip chosen during the fade to the strip screen, 0 for none.
    int ChosenStrip = 0;

private:
    void DrawWindow() override;
    void DrawStrips();
    void DrawStrip(int strip, MVImagePtr picture, MVImagePtr locked, int x, int y, int unlocked);
};

extern TComicStripWindow* ComicStripWindow;
