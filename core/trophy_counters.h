#pragma once
// Which trophy counters a campaign screen sets back to 0. Applied to the
// player's TTrophies by ResetTrophyCounters.

enum class TTrophyCounterReset {
    None,
    // The chapter map of chapter 1 or 2: the counts of one game.
    ChapterMap,
    // The end of the campaign: every counter but the big items made, the
    // points earned and the pending trophy check.
    CampaignEnd,
};

template <class Trophies>
void ResetTrophyCounters(Trophies& t, TTrophyCounterReset which) {
    if (which == TTrophyCounterReset::None) return;
    t.numMagicSpellsUsed = 0;
    t.numFailedOrdersInThisGame = 0;
    t.numPlantsDestroyedByRodents = 0;
    if (which != TTrophyCounterReset::CampaignEnd) return;
    t.lastItem = 0;
    t.lastItemCount = 0;
    t.numIceCreamsInARow = 0;
    t.numEggsWithoutBeingPecked = 0;
    t.numCompletedOrdersInARow = 0;
    t.numMilkStoredForAuction = 0;
    t.numEggsStoredForAuction = 0;
    t.numOrangesStoredForAuction = 0;
    t.numIceCreamStoredForAuction = 0;
    t.numPiesStoredForAuction = 0;
    t.numSweatersStoredForAuction = 0;
    t.numWoolStoredForAuction = 0;
}
