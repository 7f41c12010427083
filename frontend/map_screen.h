#pragma once
// The chapter map between chapters: the chapters done, the current one
// glowing with its description; continue zooms into it and goes on with the
// campaign, the main menu (or Escape) returns to the title screen.
#include "core/camera_zoom.h"
#include "core/glow.h"
#include "core/image_catalogue.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "framework/screen.h"

#include <memory>
#include <string>

// One chapter of the map: its pictures, its centre on the map and where the
// zoom aims from there.
struct TMapChapter {
    MVImagePtr TImages::*reached;
    MVImagePtr TImages::*ahead;
    int x, y;
    int zoomOffsetX, zoomOffsetY;
};
// Chapters 1 to 8, chapter 1 first.
const TMapChapter& MapChapter(int chapter);

class TMapScreen : public TScreen {
public:
    static constexpr int ZoomSpeed = 1250; // ms of the zoom and of its music fade-out

    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
    int SetEscDestination() override;

    // Called before the screen becomes the destination.
    void Init(int chapter, int money);
    void DrawZoom();
    void DrawBackground();
    void DrawChapters();
    void DrawChapterText();
    void DrawChapter(int chapter);
    void DrawMenu();
    void LogicZoom();
    void LogicChapters();
    void LogicChapter(int chapter);
    void LogicMenu();
    void GoContinue();
    void GoMainMenu();
    // The heading's alpha and the black cover's alpha at this point of the
    // zoom (1 and 0 without one).
    float HeadingAlpha() const;
    float BlackAlpha() const;

    TMenuPtr Menu;
    int CurrentChapter = 0; // 1 to 8
    int CurrentScore = 0;   // the player's money when the map was opened
    std::shared_ptr<MVGlow> ChapterGlow;
    std::string ChapterText;
    int ZoomNow = 0;
    std::shared_ptr<TAnimation> ZoomAnimation;
    TCameraZoom CameraZoom;
    float ZoomToX = 0, ZoomToY = 0;
    // Set by the first of continue and main menu: the map then takes no
    // other choice, so a late Escape cannot undo a continue under way.
    int HasChosen = 0;

private:
    // The zoom has ended (or there was none to run): the game screen takes
    // over as it is and goes on with the campaign.
    void HandOver();
};

extern TMapScreen* MapScreen;
