#pragma once
// The trophy counters of one player, fed by game events, and the checks that
// award the sixteen trophies. The counters are saved in the player's profile
// as 18 little-endian int32; the won flags are the current player's
// TSaveData.TrophiesList.
#include <functional>

class TSaveData;
namespace plat {
class ByteReader;
class ByteWriter;
} // namespace plat

// What the trophies read of the farm play and of the current player; game/
// sets them. Unset, there is no player and the farm play scores nothing.
struct TTrophyHooks {
    // The current player's save data: won flags, mode and saved game.
    std::function<TSaveData*()> CurrentSaveData;
    // TFarmplay.GetScoreForItem(code, flag, 0).
    std::function<int(int code, int flag, int)> GetScoreForItem;
    // TFarmplay.failedLevel: the level just played was lost.
    std::function<int()> FailedLevel;
};
TTrophyHooks& TrophyHooks();

class TTrophies {
public:
    static constexpr int HARVEST_GOAL_1 = 10;
    static constexpr int HARVEST_GOAL_2 = 25;
    static constexpr int ICE_CREAMS_IN_A_ROW = 25;
    static constexpr int BIG_ITEM_CREATE_COUNT = 200;
    static constexpr int NUM_EGGS_WITHOUT_GETTING_PECKED = 20;
    static constexpr int EARN_POINTS_FOR_ALL_GAMES = 1000000;
    static constexpr int BONUS_ROUND_SCORE = 18000;
    static constexpr int NUM_COMPLETED_ORDERS_IN_A_ROW = 20;
    static constexpr int STORE_MAX_FOR_AUCTION = 12;
    static constexpr double COMPLETE_ORDER_WITH_TIME_LEFT = 0.6;
    static constexpr int NumTrophies = 16;
    static constexpr int RecordSize = 18 * 4;

    int lastItem = 0; // product code of the last delivered product
    int lastItemCount = 0;
    int numIceCreamsInARow = 0;
    int numBigItemsMade = 0;
    int numEggsWithoutBeingPecked = 0;
    int totalPointsEarned = 0;
    int numCompletedOrdersInARow = 0;
    // Goods stored for the auction: no event raises them.
    int numMilkStoredForAuction = 0;
    int numEggsStoredForAuction = 0;
    int numOrangesStoredForAuction = 0;
    int numIceCreamStoredForAuction = 0;
    int numPiesStoredForAuction = 0;
    int numSweatersStoredForAuction = 0;
    int numWoolStoredForAuction = 0;
    int numFailedOrdersInThisGame = 0;
    int numMagicSpellsUsed = 0;
    int numPlantsDestroyedByRodents = 0;
    int checkNewTrophies = 0; // a trophy was won and not yet shown

    void Clear() { *this = TTrophies(); }
    // A null stream writes or reads nothing. Load throws TCorruptSaveGame for
    // a record that ends early and then leaves the counters as they were.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);

    // The current player's flag of trophy t (1-16); 0 without a player.
    int GetTrophy(int t) const;
    // Sets the flag; a new win (v 1 over a trophy not won) also sets
    // checkNewTrophies.
    void SetTrophy(int t, int v);

    // A product delivered to a customer (or landed in the barn in free mode).
    void HarvestedItem(int code, int flag);
    void IceCreamMelted();
    void BigItemCreated();
    void GotEggs();
    void WasPecked();
    void PlantDestroyedByRodent();
    void UsedMagicSpell();
    void FailedLevel();
    void FinishedBonusRound(int score, int flag);
    // After a completed level (or a side quest): alreadyCounted keeps a level
    // restored into its end window from counting its points and itself twice.
    void CheckForNewTrophiesAfterLevel(int points, int alreadyCounted);
    // Trophy 1 once trophies 2-16 are all won.
    void CheckObtainedAll();
    // 1 when the current game stands at chapter 8, level 5 and the level was
    // not lost.
    int FinishedGameOnAnyMode() const;

private:
    // SetTrophy(t, 1) unless trophy t is won already.
    void Award(int t);
    void AddPoints(int points);
};
