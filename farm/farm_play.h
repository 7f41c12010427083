#pragma once
// The play state of one level: owns the farm map, the farmer, her container,
// the magic, the cat, the rodents and (free mode) the side quest; runs them per
// tick in a fixed order, dispatches by farm state, keeps the level clock,
// decides when a level is won or lost, turns clicks into work and saves the
// farm play's section of the saved game.
#include "core/line_position.h"
#include "farm/map_object.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "platform/byte_stream.h"

#include <list>
#include <memory>
#include <string>

class TFarmMap;
class TPlayer;
class TContainer;
class TMagicAdmin;
class TCat;
class TRodent;
class TSideQuest;
class TSoil;

class TFarmplay {
public:
    // Farm states: which window or tool mode gets the ticks and the clicks.
    static constexpr int farmStatePlaying = 0;
    static constexpr int farmStateMovingObjects = 1;
    static constexpr int farmStateShop = 2;
    static constexpr int farmStateBeforeLevel = 3;
    static constexpr int farmStateSpellbook = 4;
    static constexpr int farmStateAskWhatToMove = 5;
    static constexpr int farmStateAfterLevel = 6;
    static constexpr int farmStateFailedLevel = 7;
    static constexpr int farmStateShowingMessage = 8;
    static constexpr int farmStateCustomerListWindow = 9;
    static constexpr int farmStateDeleteItem = 10;
    static constexpr int farmStateAskDeleteItem = 11;
    static constexpr int farmStateCount = 12;

    static constexpr int CLOCK_TICK_START_TIME = 15000;        // ms left below which the clock ticks
    static constexpr int CLOCK_WARNING_TIME = 121000;          // ms left below which the warning shows
    static constexpr int ANIMATION_CLOCKWARNING_LENGTH = 2500; // ms of the warning, new-year and meter lines
    static constexpr int TIMEBONUS_NORMAL = 10;
    static constexpr int TIMEBONUS_EXPERT = 15;
    static constexpr int MAX_RODENTS_FREE_MODE = 6;
    static constexpr int ANIMATION_BUY_FLOAT_OFFSETY = 50; // pixels the price text rises
    static constexpr int ANIMATION_BUY_FLOAT_LENGTH = 500; // ms
    // Beyond this a saved rodent list is not one a farm of ours could hold.
    static constexpr int MaxSavedRodents = 1000;

    TFarmplay();
    ~TFarmplay();

    // --- Saving -----------------------------------------------------------------
    // The farm play's section; a null stream writes or reads nothing. Load
    // throws TCorruptSaveGame for a section it cannot trust, before the live
    // state has changed.
    void Save(plat::ByteWriter* stream);
    void Load(plat::ByteReader* stream);

    // Money for one delivered product (code 1-13, big products 101-113).
    int GetScoreForItem(int code, int questSwitch, int overrideSwitch);

    // --- Tool modes ---------------------------------------------------------------
    void ToggleMoveMode();
    void TurnOffMoveMode();
    void TurnOffShop();
    void ToggleShop();
    void SpellbookTurnOn();
    void SpellbookTurnOff();
    int IsMovingObjects() const { return farmState == farmStateMovingObjects ? 1 : 0; }

    // --- The tile grid: a tile is 29 x 27 pixels, tile (0, 0) at (5, 18) -----
    static float MapToScreenX(int column) { return float(column * 29 + 5); }
    static float MapToScreenY(int row) { return float(row * 27 + 18); }
    static int ScreenToMapX(int x) { return (x - 5) / 29; }
    static int ScreenToMapY(int y) { return (y - 18) / 27; }
    // The tile whose centre is nearest.
    static int ScreenToAverageX(int x) { return ScreenToMapX(x - 14); }
    static int ScreenToAverageY(int y) { return ScreenToMapY(y - 13); }

    // --- Level start and the clock ------------------------------------------
    // Init, unless a continued saved game keeps farmer, container and magic.
    void StartNextLevel();
    // The round-start window closed: a fresh clock, the warning re-armed.
    void ShownRoundStart();
    // A new level clock; without restart the remaining time survives.
    void StartClockTimer(int restart);
    // A new farmer, the map (starting layout when empty), container, magic
    // and, in free mode, a new side quest.
    void Init();

    // --- Per tick -----------------------------------------------------------------
    void Logic();
    void LogicCheats();
    void ProcessSpellPoints();
    void LogicPlaying();
    void ProgressYear();
    void LogicAnimations();
    int CalculateTimeBonus();
    int CalculateTotalPayment();
    int IsOrderCompleted();
    void LogicFreeModeTime();
    void IsRoundFinished();
    void LogicAskDeleteItem();
    void LogicAskWhatToMove();
    void LogicRodents();
    void ProcessFreeModeRodents();
    void LogicDeleteItem();
    void LogicMovingObjects();
    void ProcessMovingPeacock();
    void LogicShop();
    void LogicSpellbook();
    int HasAnyRodentsTargetedSoil(const TSoil* soil) const;

    // --- Drawing ----------------------------------------------------------------------
    void Draw();
    void DrawAskDeleteItem();
    void DrawAnimations();
    void DrawAskWhatToMove();
    void DrawRodents();
    void DrawWindows();
    // Called by the level GUI after it has drawn itself.
    void DrawWindowsAfterGUI();

    // --- Clicks -----------------------------------------------------------------------
    void CheckMouseClick();
    // Puts a held object back; returns 1.
    int AbortMovedObject();
    void RodentMapPositionsUpdated();
    void CheckRodentsCrashWithObject(float x, float y);

    // --- Fields, in the game's order ----------------------------------------
    int farmState = farmStatePlaying;
    std::shared_ptr<TMovedObject> movedObject;
    std::shared_ptr<TFarmMap> map; // kept from level to level
    std::shared_ptr<TMapObject> highlightedObject;
    int mouseMapX = 0, mouseMapY = 0;
    int crashesWithObject = 0;
    std::shared_ptr<TPlayer> player;
    std::shared_ptr<TContainer> container;
    int hasBoughtAnObject = 0;
    TButtonPtr btnCancel, btnYes, btnNo; // made on first use
    std::shared_ptr<TMapObject> DeleteObject;
    int deletePosX = 0, deletePosY = 0;
    std::shared_ptr<TMapObject> askObject1, askObject2;
    int ClockTickSoundPlayed = 0; // whole seconds left when "timer" last played
    int failedLevel = 0;
    std::shared_ptr<TSideQuest> sideQuest;
    int alreadyCheckedIfFinished = 0;
    std::list<std::shared_ptr<TRodent>> rodents;
    std::shared_ptr<TCat> cat;
    std::shared_ptr<TMagicAdmin> magic; // kept from level to level
    std::shared_ptr<TAnimation> rodentsFreeModeCounter;
    std::shared_ptr<TLinePosition> buyAnimation;
    std::string buyAnimationText;
    int buyAnimationSum = 0;
    std::shared_ptr<TLinePosition> magicFullAnimation;
    std::shared_ptr<TLinePosition> clockWarningAnimation;
    std::shared_ptr<TLinePosition> clockNewYearCounter;
    int shownClockWarning = 0;
    int animationClockWarningX = 324, animationClockWarningY = 60;
    std::string CheatString;

private:
    void PlaceMovedObject(const std::shared_ptr<TMapObject>& object);
    void PickUp(const std::shared_ptr<TMapObject>& object);
    void StartPriceText(float x, float y, const std::string& text);
    void ClockSoundAndWarning(int msLeft, int withExceptions);
};
