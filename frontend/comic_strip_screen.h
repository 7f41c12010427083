#pragma once
// The comic strip screen: plays one strip between chapters, or a strip chosen
// again from the trophy room, and returns where it was asked to.
#include "framework/menu.h"
#include "framework/screen.h"
#include "frontend/comic_strip.h"

class TComicStripScreen : public TScreen {
public:
    static constexpr int ComicReturnTrophyRoom = 1;
    static constexpr int ComicReturnNextScreen = 2;

    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;

    // Called before the screen becomes the destination. Strip 9, the
    // campaign's end, unlocks the last strips and extra mode and enters the
    // player's money into the mode's high-score table.
    void Init(int stripNumber);
    void CreateComicStrip();
    // Fatal when the script cannot be read.
    int LoadComicStrip(int stripNumber);
    static float GetTotalPhasesLength(const TAnimation* animation) { return TotalPhasesLength(animation); }

    TMenuPtr Menu;
    TComicStripPtr ComicStrip;
    int ComicStripNum = 0; // 1 to 10
    int ReturnScreen = 0;  // ComicReturnTrophyRoom or ComicReturnNextScreen
};

extern TComicStripScreen* ComicStripScreen;

// The fades out of a finished strip: to the trophy room (1) or, handing back
// to the campaign, the game screen (2); nothing for another code.
void LeaveComicStripScreen(int returnScreen);
