#pragma once
// A player of our own: it reads the level as a player sees it (the waiting
// customers' orders, the plots, what the farmer carries, the open windows)
// through the game's objects, never writing them, and acts only through
// synthetic clicks and keys at the screen positions of what it aims at.
#include "player/player_input.h"
#include "support/screen_points.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TAnimal;
class TMapObject;
class TSoil;
class TButton;

class FarmPlayer {
public:
    explicit FarmPlayer(PlayerInput& in) : in_(in) {}

    // One decision and the input it sends; with nothing worth doing it
    // waits a few passes.
    void Step();
    // Plays the current level until its end window or failed window is up,
    // at most maxPasses. True when the level was won.
    bool PlayLevel(int maxPasses);
    // From a window or campaign screen on to the next level being played;
    // false when the campaign came to its end or maxPasses ran out.
    bool OnToNextLevel(int maxPasses);

    // The farmer is doing something, or something flies to her hands.
    bool FarmerBusy() const;
    // What the player sees that matters to it, on one line.
    std::string Situation() const;
    // What went on, for the report.
    std::string lastAction;
    // Called every pass of PlayLevel, for pictures and checks on the way.
    std::function<void()> onPass;

private:
    void ClickObject(const TMapObject& o);
    bool Harvest();
    bool Sow();
    bool FetchBox();
    bool Deliver();
    bool Water();
    bool FollowTutorial();
    bool CloseHint();
    bool BuySeeds(int crop);
    // Opens the shop at a page (0 seeds, 1 animals, 2 makers) and clicks one
    // item; true when it was there to click.
    bool Shop(int page, const char* button);
    // Puts what the shop handed over on the first free tiles that take it.
    bool PlaceBought();
    // With onlyMissing, only an animal or maker the farm has none of.
    bool BuyWhatOrdersNeed(bool onlyMissing = false);
    // A new plot, or room for one.
    bool GrowField();
    bool Dig();
    bool ClearWithered();
    // The remove tool on a plot, then yes.
    void RemovePlot(const TSoil& plot, const char* why);
    bool TendAnimals();
    bool ChaseRodents();
    bool Brew();
    // A spell from the book when the meter pays for it and it is worth it.
    bool CastSpell();
    bool Powder();
    // A tool taken from its stand (or its stand bought) and used on a target.
    struct Tool {
        int contents, standType;
        const char* shopButton;
        bool keepAHandFree; // it stays in her hands until used
        const char *use, *fetch;
    };
    bool ToolErrand(const Tool& tool, const TMapObject& target);
    void PlayBonusRound();
    // Clicks where the object's product waits; what stands in the way, when
    // something covers all of it.
    std::shared_ptr<TMapObject> ClickSupply(const TMapObject& o);
    bool WaterBird(const TAnimal& bird, bool freeSlot);
    void ClickButton(const std::shared_ptr<TButton>& b);
    // The pointer rests on the point for settle passes, so the game
    // highlights what is under it, then clicks.
    void HoverAndClick(ScreenPoint p, int settle = 2);

    // A peacock under an object starts its walk again every tick, on the
    // spot, for the rest of the campaign: watched every step, moved in
    // move mode once seen so.
    void WatchPeacocks();
    bool FreeStuckPeacock();

    PlayerInput& in_;
    struct BirdSeen {
        float x = 0, y = 0;
        int64_t since = 0;
    };
    std::map<std::string, BirdSeen> birdsSeen_; // by map key
    int64_t nextShopVisit_ = 0;
    int64_t nextSeedVisit_ = 0;
    int64_t restAnimalsUntil_ = 0;
    int repeats_ = 0;
    int hintTries_ = 0;
};

// True while a level is being played on the game screen with no window open.
bool PlayingALevel();
// The level's end window, or its failed window, is up.
bool LevelWindowUp();
