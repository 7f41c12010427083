#pragma once
// The comic strip screen: plays one strip between chapters, or a strip chosen
// again from the trophy room. Until the strips are built it only keeps the
// strip it was given and where it returns to.
#include "framework/screen.h"

class TComicStripScreen : public TScreen {
public:
    static constexpr int ComicReturnTrophyRoom = 1;
    static constexpr int ComicReturnNextScreen = 2;

    // Called before the screen becomes the destination.
    void Init(int stripNumber) { ComicStripNum = stripNumber; }

    int ComicStripNum = 0; // 1 to 10
    int ReturnScreen = 0;  // ComicReturnTrophyRoom or ComicReturnNextScreen
};

extern TComicStripScreen* ComicStripScreen;
