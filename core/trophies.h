#pragma once
// The trophy counters of one player, fed by game events and saved in the
// player's profile. Only the counters are here yet; the hooks that raise
// them and award the trophies come with the trophy room.

class TTrophies {
public:
    int lastItem = 0; // product code of the last delivered product
    int lastItemCount = 0;
    int numIceCreamsInARow = 0;
    int numBigItemsMade = 0;
    int numEggsWithoutBeingPecked = 0;
    int totalPointsEarned = 0;
    int numCompletedOrdersInARow = 0;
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
    // A product landed in the barn; the counters it feeds come with the
    // trophy room.
    void HarvestedItem(int /*code*/, int /*flag*/) {}
    // A chicken pecked the farmer: the run of eggs without a peck is over.
    void WasPecked() { numEggsWithoutBeingPecked = 0; }
};
