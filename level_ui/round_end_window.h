#pragma once
// The windows that close a level. After a win a large logo grows in over the
// farm with a burst and a stamp, then the end window drops in and counts up
// the payment, the time bonus and their total; after the clock ran out the
// failed window drops in. Their "continuesmall" (Enter, Escape) goes on to
// the trophy room or the next campaign screen, or plays the level again.
#include "framework/animation.h"
#include "framework/menu.h"
#include "framework/sound_channels.h"
#include "level_ui/window_drop.h"
#include "particles/particle_manager.h"

#include <functional>
#include <memory>
#include <string>

class TScreen;

// The trophy room, set to hand on to the campaign's next screen when it is
// left; start-up sets it. Unset, a new trophy goes unshown.
extern std::function<TScreen*()> TrophyRoomThenNextScreen;

class TRoundEndWindow {
public:
    static constexpr float StartY = -180;

    TRoundEndWindow();

    void Init();
    void Draw();
    void DrawParticleEffect();
    void DrawLogo();
    void DrawBackground();
    void DrawContents();
    void DrawMenu();
    void Hide();
    void Logic();
    void LogicScore();
    void LogicParticleEffect();
    void LogicFalling();
    void LogicAnimation();
    void LogicMenu();
    // loaded 1: a game resumed after its level was won reopens the window.
    void Show(int loaded);

    int Active = 0;
    TMenuPtr Menu;
    std::shared_ptr<TAnimation> ShowAnimation; // the logo sequence
    int gotNewTrophy = 0;
    int TotalPayment = 0;
    int TimeBonus = 0;
    std::shared_ptr<TAnimation> TotalAnimation; // the total's swell
    int HavePlayedStampSound = 0;
    std::string FinishedMessage;
    TWindowDrop drop;
    std::shared_ptr<tlParticleManager> ParticleManager;
    std::shared_ptr<tlEffect> EndParticleEffect, StarParticleEffect;
    int ScoreAdder = 0;   // units still to count in the current field
    int FieldCounter = 0; // -1 before, 0 payment, 1 time bonus, 2 total, 3 done
    TGameChannel* PrintSoundChannel = nullptr;
    int doScoreCounter = 0;
    int MoneyScore = 0, TimeScore = 0, TotalScore = 0;
    int MoneyScoreAdd = 0, TimeScoreAdd = 0, TotalScoreAdd = 0;
    int MoneyScoreSum = 0, TimeScoreSum = 0, TotalScoreSum = 0;
    int LoadedIntoEndWindow = 0;
    // The level's trophy check has run for this opening: it runs once, at
    // the end of the logo or, closed before then, on closing.
    int checkedTrophies = 0;

private:
    void CheckTrophies();
};

class TRoundFailedWindow {
public:
    static constexpr float StartY = -150;

    void Init();
    void Draw();
    void DrawBackground();
    void DrawContents();
    void DrawMenu();
    void Hide();
    void Logic();
    void LogicFalling();
    void LogicAnimation();
    void LogicMenu();
    void Show();

    int Active = 0;
    TMenuPtr Menu;
    std::shared_ptr<TAnimation> ShowAnimation;
    TWindowDrop drop;
    // The failure has been counted for the trophies: once per failure, 450
    // ms after landing or, closed before then, on closing.
    int countedFailure = 0;

private:
    void CountFailure();
};
