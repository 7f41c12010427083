#pragma once
// The bonus selling round at a chapter's end: the goods no customer took
// during the chapter are sold to a crowd of visitors against the clock. Each
// visitor now and then raises a price sign for a good still in stock; a click
// on the visitor while the sign is up sells one item at the sign's price. A
// falling window then counts up the takings, the time bonus and the new total.
#include "core/bezier.h"
#include "core/image_db.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "framework/sound_channels.h"
#include "level_ui/window_drop.h"
#include "particles/particle_manager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TBonusGame;

class TBonusPerson {
public:
    static constexpr int SIGN_OFFSET_X = 75;
    static constexpr int SIGN_OFFSET_Y = 15;
    static constexpr int HAPPY_ANIMATION = 2000;
    static constexpr int WAIT_START = 500;
    static constexpr int WAIT_START_MAX = 2000;
    static constexpr int WAIT_MIN = 500;
    static constexpr int WAIT_MAX = 3000;
    static constexpr int WAIT_MIN_EXTRA = 500;
    static constexpr int WAIT_MAX_EXTRA = 1000;

    static std::shared_ptr<TBonusPerson> Create(MVImagePtr image, MVImagePtr imageHappy, float x, float y,
                                                TBonusGame* round);

    void Draw();
    // Inside the stand's rectangle shrunk by 15 pixels a side, bounds included.
    int IsMouseOverPerson() const;
    int GetWaitMin() const;
    int GetWaitMax() const;
    void Logic();
    void LogicHappyAnimation();
    void LogicCreateSign();
    void LogicSign();

    bool HasSign() const { return SignAnimation != nullptr; }

    TBonusGame* BonusGame = nullptr; // the round owns its crowd
    MVImagePtr Image, ImageHappy;
    float X = 0, Y = 0; // centre of the visitor's spot
    std::shared_ptr<TAnimation> HappyAnimation;
    int SignItem = 0; // item index; 0 (milk) also when no sign is up
    MVImagePtr SignImage;
    std::shared_ptr<TAnimation> SignTime; // wait before the next sign
    int SignPrice = 0;
    int SignPriceType = 0;
    std::shared_ptr<TAnimation> SignAnimation; // fade in, shown, fade out

private:
    void ClearSign();
    void StartWait();
    // Puts the item on the sign at the sign's price type.
    void ShowItem(int item);
};
using TBonusPersonPtr = std::shared_ptr<TBonusPerson>;

class TBonusGame {
public:
    static constexpr int SCORE_X = 190, SCORE_Y = 150;
    static constexpr int CLOCK_X = 512, CLOCK_Y = 150, CLOCK_X_OFFSET = 5;
    static constexpr int PEOPLE_ROW_1 = 245, PEOPLE_ROW_2 = 360, PEOPLE_ROW_3 = 475;
    static constexpr int PEOPLE_ROW_ONLYTWO_ADD = 58;
    static constexpr int PEOPLE_COLUMN_1 = 285, PEOPLE_COLUMN_2 = 441, PEOPLE_COLUMN_3 = 597,
                         PEOPLE_COLUMN_4 = 754;
    static constexpr int PEOPLE_COLUMN_ONLYTHREE_ADD = 78;
    static constexpr int BONUS_GAME_TIME_BONUS = 20;
    static constexpr int BONUS_GAME_TIME_BONUS_RELAXED_MODE = 10;
    static constexpr float BONUS_GAME_TIME_PER_ITEM = 1.4f;
    static constexpr float BONUS_GAME_TIME_PER_ITEM_HARD = 1.3f;
    static constexpr float BONUS_GAME_TIME_PER_ITEM_IN_RELAXED_MODE = 2.8f;
    static constexpr int BONUS_GAME_MIXED_POT = 3;
    static constexpr int BONUS_GAME_MAX_ITEMS = 99;
    static constexpr int BONUS_TROPHY_ITEMS = 12;
    static constexpr int BONUS_GAME_CONTAINER_WIDTH = 48;
    static constexpr int BONUS_GAME_CONTAINER_MILK = 0;
    static constexpr int BONUS_GAME_CONTAINER_EGG = 1;
    static constexpr int BONUS_GAME_CONTAINER_WOOL = 2;
    static constexpr int BONUS_GAME_CONTAINER_SWEATER = 3;
    static constexpr int BONUS_GAME_CONTAINER_ICECREAM = 4;
    static constexpr int BONUS_GAME_CONTAINER_PIE = 5;
    static constexpr int BONUS_GAME_CONTAINER_FEATHER = 6;
    static constexpr int BONUS_GAME_CONTAINER_OTHERS = 7;
    static constexpr int Items = 7;
    static constexpr int PriceTypes = 5;
    // End-sequence phase from which the window falls, counts and takes "ok".
    static constexpr int ScorePhase = 5;

    TBonusGame();

    // A new round for the chapter (1-6; others taken as the nearest).
    void Init(int chapter);
    void CreateChapter1();
    void CreateChapter2();
    void CreateChapter3();
    void CreateChapter4();
    void CreateChapter5();
    void CreateChapter6();
    int GetRandomPersonFunction(int n, int leastChapter);
    int GetRandomPerson();
    MVImagePtr GetPersonImage(int n) const;
    MVImagePtr GetPersonHappyImage(int n) const;
    int GetRandomPriceType() const;
    int GetSignItemPrice(int item, int priceType) const;
    // A container still in stock, uniformly; -1 when all are empty.
    int GetRandomSignItem() const;
    MVImagePtr GetSignItemImage(int item) const;

    void Draw();
    void DrawParticleEffect();
    void DrawBackground();
    void DrawContainers();
    void DrawFields();
    void DrawPeople();
    void DrawRoundStart();
    void DrawRoundOver();
    void DrawGotTrophy();
    void DrawRoundOverWindow();

    void Logic();
    void ProcessTrophy();
    void LogicRoundStart();
    void LogicPeople();
    void LogicScore();
    void LogicParticleEffect();
    void LogicFalling();
    void LogicTimers();
    // Writes the result and leaves the screen; acts once per round.
    void Close();
    void StartPeopleAnimation();

    // The container count of an item index; null for none.
    int* Count(int item);
    int CountOf(int item) const;
    int ItemsLeft() const;
    // Ms left on the running clock; 0 without one.
    int ClockMsLeft() const;
    int RelaxedMode() const;

    std::array<std::array<int, PriceTypes>, Items> ItemPrices{};
    int CountMilk = 0, CountWool = 0, CountEgg = 0, CountSweater = 0, CountIceCream = 0, CountPie = 0,
        CountFeather = 0;
    int DrawMilk = 0, DrawWool = 0, DrawEgg = 0, DrawSweater = 0, DrawIceCream = 0, DrawPie = 0,
        DrawFeather = 0;
    float DrawStartX = 0;
    int CrowdLevel = 0;
    std::vector<TBonusPersonPtr> ListPeople;
    std::vector<std::string> RandomList;
    int ShowStartMessage = 0;
    std::string StartMessage;
    std::shared_ptr<TAnimation> StartAnimation;
    int ScoreTime = 0;
    int ClockLength = 0; // ms of the whole clock
    std::shared_ptr<TAnimation> TimeAnimation;
    int TimeOver = 0;
    std::shared_ptr<TAnimation> TimeOverAnimation;
    std::shared_ptr<TAnimation> TotalAnimation;
    TMenuPtr Menu;
    int ScoreAdder = 0;
    int FieldCounter = 0;
    TGameChannel* PrintSoundChannel = nullptr;
    int TimerSoundPlayed = -1; // none yet, so the last second sounds too
    int MoneyScore = 0, TimeScore = 0, RoundScore = 0, TotalScore = 0;
    int MoneyScoreAdd = 0, TimeScoreAdd = 0, RoundScoreAdd = 0, TotalScoreAdd = 0;
    int MoneyScoreSum = 0, TimeScoreSum = 0, RoundScoreSum = 0, TotalScoreSum = 0;
    // doMenuFalling, fallStep, fallMenuY, WindowBounced, FallDropIncrease and
    // prevFallMenuY of the result window.
    TWindowDrop drop;
    std::shared_ptr<TAnimation> fallTimer;
    int hasFallenYet = 0;
    std::shared_ptr<TBezier> gotTrophyBezier;
    std::shared_ptr<TAnimation> gotTrophyCounter;
    int gotNewTrophy = 0;
    int allSuppliesAreFull = 0;
    std::shared_ptr<tlParticleManager> ParticleManager;
    std::shared_ptr<tlEffect> StarParticleEffect;
    std::shared_ptr<tlEffect> TrophyParticleEffect;
    // Set by the first Close: later "ok"s in its fade do nothing.
    int HasClosed = 0;

private:
    // The counting sound was started (its channel stays null without audio).
    int countingSound_ = 0;
    void AddPerson(float x, float y);
    void CreateCrowd(int rows);
    void TakeStock();
};
using TBonusGamePtr = std::shared_ptr<TBonusGame>;
