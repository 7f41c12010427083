#pragma once
// The in-level interface, built afresh by every game-screen Load. For now it
// holds the HUD's order side: the plank with its pieces and the customers'
// cards, the harvest particles that pay a line when they reach it, the combo
// reward and the money. The tool bar and the fuller HUD join it later.
#include "core/bezier.h"
#include "core/customer.h"
#include "core/line_position.h"
#include "framework/menu.h"
#include "level_ui/game_menu.h"
#include "particles/particle_manager.h"

#include <list>
#include <memory>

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

class TGameGUI : public TCustomerHud {
public:
    static constexpr int HUD_SCORE_X = 512;
    static constexpr int HUD_SCORE_Y = 732;
    static constexpr float HudDropSpeedIncrease = 0.0175f;

    TGameGUI();
    ~TGameGUI() override;

    void Load();
    void Start() {}
    void Logic();
    void Draw();
    // True while a quit or message dialog is open.
    int DoNotProcessLogic() const { return OKInput; }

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
    void CreateHarvestedParticle(float fromX, float fromY, float toX, float toY,
                                 const std::shared_ptr<TCustomer>& customer,
                                 const std::shared_ptr<TCustomerProduct>& line) override;
    void CreateComboParticle(float x, float y, int sum);
    void DrawHUD();
    void DrawHUDCustomer(float x, TCustomer& customer, float y, float faceX, float faceY) override;
    void DrawParticles();
    void DrawScore();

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

    int hasPlayedHarvestSound = 0;
    int hasPlayedCustomerStampSound = 0;
    float HudPositionStartX = 0;
    float HudDropIncrease = 0;
    float HudCurrentPositionX = 0; // x offset of every piece still sliding in; 0 at rest
    int HudBounced = 0;
    std::shared_ptr<tlParticleManager> ParticleManager;
    std::list<std::shared_ptr<THarvestParticle>> HarvestParticleList;
    std::shared_ptr<tlEffect> ComboParticleEffect;
    std::unique_ptr<TBezier> ComboBezier;
    int ComboSum = 0;
    std::shared_ptr<TLinePosition> ComboLineAnimation;
    int ScoreAdder = 0; // money still to be counted into the display
    THudLeft HudLeft;
    THudNext HudNext;
    THudRight HudRight;

    std::shared_ptr<TGameMenu> gameMenu; // the pause menu
    TMenuPtr MainMenu;                   // the tool bar, none until built
    int OKInput = 0;
    int takeTheScreenshot = 0; // 1 while a screenshot is pending
    TButtonPtr btnCrops;       // the tool bar's crops button, none until built
    int showCropsMenu = 0;     // 1 while the crops menu is open
    int hudDrops = 0;          // slide-ins started

private:
    bool comboArrived_ = false;
};

extern std::unique_ptr<TGameGUI> GameGUI;

// True on a level without a clock: relaxed mode, or normal mode's first level.
bool IsClocklessLevel();
