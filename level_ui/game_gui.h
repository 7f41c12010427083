#pragma once
// The in-level interface, built afresh by every game-screen Load: the tool
// bar with its keys, the crops menu, the tooltips, and the HUD: the plank
// with the clock and the customers' cards, the money, and the particles that
// fly over it.
#include "core/bezier.h"
#include "core/customer.h"
#include "core/image_catalogue.h"
#include "core/line_position.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "level_ui/game_menu.h"
#include "particles/particle_manager.h"

#include <list>
#include <memory>
#include <string>

// The left and right ends of the plank; they follow the plank's slide-in and
// move with one bounce when the layout changes.
class THudLeft {
public:
    static constexpr float FlyPositionX = 0.0f;
    static constexpr float FlyDropSpeedIncrease = 0.0175f;
    float X = 0, Y = 0;
    float DrawX = 0, DrawY = 0;
    float GotoX = -1, GotoY = -1;
    int State = 1;
    float FlyDropIncrease = 0.1f;
    float FlyCurrentPositionX = 0;
    int FlyBounced = 0;
    std::shared_ptr<TLinePosition> LinePosition; // rising out of view
    int RanLogic = 0;

    virtual ~THudLeft() = default;
    void ResetFly();
    virtual void Logic();
    virtual void Draw();
};

class THudRight : public THudLeft {
public:
    void Draw() override;
};

// The piece that shows the waiting stack.
class THudNext {
public:
    float X = 0, Y = 0;
    float GotoX = -1, GotoY = -1;
    int State = 1;
    float FlyDropIncrease = 0.1f;
    float FlyCurrentPositionX = 0;
    int FlyBounced = 0;

    void ResetFly();
    void Logic();
    void Draw();
};

class THarvestParticle {
public:
    std::shared_ptr<tlEffect> HarvestParticleEffect;
    std::unique_ptr<TBezier> HarvestBezier; // dropped once it has arrived
    std::shared_ptr<TCustomer> Customer;
    std::shared_ptr<TCustomerProduct> CustomerProduct;
};

class TDialog;
class TGuiFarmLink;

class TGameGUI : public TCustomerHud {
public:
    static constexpr float HUD_SCORE_X = 512, HUD_SCORE_Y = 732;
    static constexpr float HUD_CLOCK_TEXT_OFFSET_Y = 6;
    static constexpr float HUD_PERCENTAGE_CLOCK_OFFSET_X = -70, HUD_PERCENTAGE_CLOCK_OFFSET_Y = 16;
    static constexpr int CLOCK_REDTEXT_TIME = 10000; // ms
    static constexpr float BUTTON_SHOVEL_X = 911, BUTTON_SHOVEL_Y = 730;
    static constexpr float BUTTON_CROPS_X = 960, BUTTON_CROPS_Y = 711;
    static constexpr float HudPositionX = 0;
    static constexpr float HudDropSpeedIncrease = 0.0175f;
    static constexpr float CropsSlideMs = 300;
    static constexpr float CropsSlideDistance = 302;

    TGameGUI();
    // Money still counting into the display is added at once.
    ~TGameGUI() override;

    void Load();
    void Start();
    // True while a message dialog is open: the level stands still.
    int DoNotProcessLogic() const { return OKInput ? 1 : 0; }
    void Logic();
    void CheckInputDialogs();
    void DoJustMadeSelectionCode();
    void CheckButtonClicks();
    void ClickCustomerList();
    void ClickMenu();
    void ClickShop();
    void ClickCrops();
    void ProcessPopupMessages();
    void OpenCropsMenu(int a = 0, int b = 0);
    void CloseCropsMenu(int a = 0, int b = 0);
    void Draw();
    void DrawPopups();
    int CheckMouseOverCropPopup(int count, int x, int kind, int y);
    void DrawCropPopup(int ignored, int kind);
    void DrawDialogs();
    void GoMainMenu();
    // The pause menu's actions; the pause menu comes later.
    void LogicScreenshot() {}
    void LogicMenu() {}
    void LogicOptions() {}
    void LogicTips() {}

    // The tooltip text of a HUD item kind.
    std::string CropPopupText(int kind) const;
    // Adds what ScoreAdder still holds to the money at once.
    void FlushScore();

    // The plank's layout: the width of the whole plank; with setGoto the
    // pieces' and cards' targets, with applyNow their positions too; slot
    // 1-3 asks for that card's x in x. count -1 counts the waiting customers.
    float CalculateHudLength(int applyNow, int setGoto, int slot, float* x, int count);
    void UpdateHudDropPosition();
    void UpdateFreeModeHudDropPosition();
    void UpdateCustomerPosition() override;
    void LogicHud();
    void LogicParticles();
    void LogicHarvestParticle();
    void LogicComboParticle();
    void ProcessTrophy();
    void CreateHarvestedParticle(float fromX, float fromY, float toX, float toY,
                                 const std::shared_ptr<TCustomer>& customer,
                                 const std::shared_ptr<TCustomerProduct>& line) override;
    void CreateComboParticle(float x, float y, int sum);
    void DrawHUD();
    void DrawFreeModeHUD();
    // One good of the running side quest on the free-mode plank; x advances.
    void DrawHUDContainer(const MVImagePtr& image, int count, float& x, float y, int product);
    void DrawHUDCustomer(float x, TCustomer& customer, float y, float faceX, float faceY) override;
    void DrawClock(float x, float y);
    void DrawPercentageClock(float elapsed, float x, float y);
    void DrawClockFreeMode(float x, float y);
    void DrawParticles();
    void DrawComboParticle();
    void DrawHarvestParticle();
    void DrawGotTrophy();
    void DrawScore();
    void DrawCropsMeasure();
    // The clock reads "Paused": a window, the shop or the spell book is open.
    bool ClockPaused() const;

    // TCustomerHud
    float CurrentHudOffsetX() override { return HudCurrentPositionX; }
    int IsHudBounced() override { return HudBounced; }
    int& StampSoundFlag() override { return hasPlayedCustomerStampSound; }
    void HudNextGoto(float& x, float& y) override;
    float SlotX(int slot) override;
    float PlankW2() override;
    float PlankH2() override;
    void DrawPlank(float x, float y) override;
    void DrawStamp(float x, float y, float scale, float alpha) override;
    void PlayStamp() override;
    std::vector<std::shared_ptr<TCustomer>>* CustomerLeft() override;
    int IsOrderCompleted() override;

    std::shared_ptr<TDialog> OKInput; // the open message dialog
    std::shared_ptr<TGameMenu> gameMenu;
    TButtonPtr btnCrops;
    int showCropsMenu = 0;
    int MouseWasOverThisButton = 0; // -1: no HUD item under the pointer this frame
    int MouseOverProduct = 0;
    int MouseOverNextCustomers = 0;
    int mouseAboveAButton = 0;
    int mouseAbovePreviousButton = 0;
    std::shared_ptr<TAnimation> popupCounter = std::make_shared<TAnimation>();
    std::shared_ptr<TAnimation> cropPopupCounter = std::make_shared<TAnimation>();
    int mouseAbovePreviousCropsButton = 0;
    int mouseAboveACropsButton = 0;
    int takeTheScreenshot = 0; // 1 while a screenshot is pending
    std::shared_ptr<TAnimation> takeScreenshotAnimation;
    std::shared_ptr<TAnimation> cropsMenuCounter = std::make_shared<TAnimation>();
    int hasPlayedHarvestSound = 0;
    int hasPlayedCustomerStampSound = 0;
    TMenuPtr MainMenu; // the tool bar
    TMenuPtr cropsMenu;
    std::unique_ptr<TBezier> gotTrophyBezier;
    std::shared_ptr<TAnimation> gotTrophyCounter;
    float HudPositionStartX = -1024;
    float HudDropIncrease = -0.1f;
    float HudCurrentPositionX = -1024; // x offset of every piece still sliding in; 0 at rest
    int HudBounced = 0;
    std::shared_ptr<tlParticleManager> ParticleManager;
    std::shared_ptr<tlEffect> TrophyParticleEffect;
    std::list<std::shared_ptr<THarvestParticle>> HarvestParticleList;
    std::shared_ptr<tlEffect> ComboParticleEffect;
    std::unique_ptr<TBezier> ComboBezier;
    int ComboSum = 0;
    std::shared_ptr<TLinePosition> ComboLineAnimation;
    int ScoreAdder = 0; // money still to be counted into the display
    THudLeft HudLeft;
    THudNext HudNext;
    THudRight HudRight;

    // The farmer and farm play the tool bar switches.
    std::shared_ptr<TGuiFarmLink> farmLink;

private:
    bool comboArrived_ = false;
};

// A tooltip's alpha for its delay counter; 0 until 350 ms have passed.
float TooltipAlpha(const TAnimation& counter);

extern std::unique_ptr<TGameGUI> GameGUI;

// True on a level without a clock: relaxed mode, or normal mode's first level.
bool IsClocklessLevel();
