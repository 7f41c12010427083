#pragma once
// The pause menu of a level: a column of buttons over the darkened level,
// fading in and out in 200 ms. It only reports the button chosen in Selected;
// the level interface carries the choice out. While it is active (its
// fade-out included) the level stands still.
#include "framework/animation.h"
#include "framework/banks.h"
#include "framework/menu.h"
#include "framework/screen.h"

#include <memory>

class TGameMenu : public TScreen {
public:
    static constexpr float FadeMs = 200;
    static constexpr float ScaleOnMOMax = 1.15f;
    // The values of Selected.
    static constexpr int GameMenuResume = 1;
    static constexpr int GameMenuTrophyRoom = 2;
    static constexpr int GameMenuScreenshot = 3;
    static constexpr int GameMenuOptions = 4;
    static constexpr int GameMenuTips = 5;
    static constexpr int GameMenuBackToMenu = 6;
    static constexpr int GameMenuCompetition = 7;

    // The fades and the buttons ("competition" only in free mode), closed.
    void Load() override;
    void Kill() override;
    // One tick: the fades, then the buttons while no fade-out runs; the end
    // of the fade-out closes the menu.
    void Logic() override;
    void Draw() override;
    void PositionMenu();
    void ProcessMenu();
    // Opens with the pointer shown, the input flushed and the speech paused.
    void Show();
    // Fades out from the opacity reached; the speech goes on.
    void Hide();
    // The menu's opacity now: rising through the fade-in, falling through
    // the fade-out.
    float Opacity() const;
    bool FadingOut() const { return FadeOut && FadeOut->Active; }

    TMenuPtr Menu;
    int Active = 0;
    int MouseState = 0; // the pointer was shown when the menu opened
    TGameSoundPtr DeactivateSound;
    std::shared_ptr<TAnimation> FadeIn, FadeOut;
    int X = 512, Y = 384;
    int orgX = 0, orgY = 0; // a fixed position; -1 centres the column
    int Selected = 0;
};
