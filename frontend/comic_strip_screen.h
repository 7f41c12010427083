#pragma once
// The comic strip screen: plays one strip between chapters, or a strip chosen
// again from the trophy room. Until the strips are built it keeps the strip it
// was given and, on its first tick, is over: a strip between chapters hands
// back to the campaign.
#include "framework/screen.h"
#include "frontend/campaign_return.h"

class TComicStripScreen : public TScreen {
public:
    static constexpr int ComicReturnTrophyRoom = 1;
    static constexpr int ComicReturnNextScreen = 2;

    // Called before the screen becomes the destination.
    void Init(int stripNumber) { ComicStripNum = stripNumber; }
    void Logic() override {
        if (ReturnScreen == ComicReturnNextScreen && !handedBack) {
            handedBack = 1;
            ReturnToCampaign(1);
        }
    }
    void Start() override {
        TScreen::Start();
        handedBack = 0;
    }
    int handedBack = 0;

    int ComicStripNum = 0; // 1 to 10
    int ReturnScreen = 0;  // ComicReturnTrophyRoom or ComicReturnNextScreen
};

extern TComicStripScreen* ComicStripScreen;
