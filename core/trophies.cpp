/*
 * Turns game events into counters and tests them against fixed goals, setting a trophy's flag once
 * a goal is met. The counters live in TTrophies, while the flags and the chapter, level and mode
 * are fetched afresh through TrophyHooks on each query, so a change of player takes effect at
 * once. Event methods judge what they can on the spot; trophies that depend on a whole level wait
 * for CheckForNewTrophiesAfterLevel, which needs the saved game still standing at the level just
 * played.
 */
#include "core/trophies.h"

#include "core/corrupt_save.h"
#include "core/save_data.h"
#include "platform/byte_stream.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

constexpr int kRelaxed = 0;
constexpr int kExpert = 2;
constexpr int kIceCream = 13;
constexpr int kLastChapter = 8;
constexpr int kLastLevel = 5; // of every chapter

TSaveData* Player() {
    const auto& hook = TrophyHooks().CurrentSaveData;
    return hook ? hook() : nullptr;
}

// Without a player, -1 equals neither kRelaxed nor kExpert.
int Mode() {
    const TSaveData* p = Player();
    return p ? p->gameType : -1;
}

const TGameProgress* Progress() {
    const TSaveData* p = Player();
    return p && p->savegame ? &p->savegame->GameProgress : nullptr;
}

// 0 without a saved game, a value that fails each chapter test below.
int Chapter() {
    const TGameProgress* g = Progress();
    return g ? g->CurrentChapter : 0;
}

int Level() {
    const TGameProgress* g = Progress();
    return g ? g->CurrentLevel : 0;
}

bool Failed() {
    const auto& hook = TrophyHooks().FailedLevel;
    return hook && hook() != 0;
}

bool AtTheLastLevel() {
    return Chapter() == kLastChapter && Level() == kLastLevel;
}

// The level's time left over its time limit, from the saved game; a limit of
// 0 counts as 1.
double TimeLeftRatio() {
    const TSaveData* p = Player();
    if (!p || !p->savegame || !p->savegame->LevelProgress || !p->savegame->LevelData) return 0;
    const int limit = p->savegame->LevelData->TimeLimit;
    // 90 left of a limit of 150 gives 0.6, just enough for trophy 11.
    return double(p->savegame->LevelProgress->TimeLeft) / double(limit == 0 ? 1 : limit);
}

// The counters in record order.
template <class Trophies>
auto Fields(Trophies& t) {
    // This order is the saved layout that Save and Load share, so moving an entry changes the
    // meaning of existing records. The count must stay at RecordSize / 4.
    return std::array{&t.lastItem,
                      &t.lastItemCount,
                      &t.numIceCreamsInARow,
                      &t.numBigItemsMade,
                      &t.numEggsWithoutBeingPecked,
                      &t.totalPointsEarned,
                      &t.numCompletedOrdersInARow,
                      &t.numMilkStoredForAuction,
                      &t.numEggsStoredForAuction,
                      &t.numOrangesStoredForAuction,
                      &t.numIceCreamStoredForAuction,
                      &t.numPiesStoredForAuction,
                      &t.numSweatersStoredForAuction,
                      &t.numWoolStoredForAuction,
                      &t.numFailedOrdersInThisGame,
                      &t.numMagicSpellsUsed,
                      &t.numPlantsDestroyedByRodents,
                      &t.checkNewTrophies};
}

} // namespace

TTrophyHooks& TrophyHooks() {
    static TTrophyHooks hooks;
    return hooks;
}

void TTrophies::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    for (const int* v : Fields(*this))
        stream->WriteInt(*v);
}

void TTrophies::Load(plat::ByteReader* stream) {
    if (!stream) return;
    // Everything is read into a buffer first, so a record that breaks off halfway has not touched
    // a counter.
    std::array<int, RecordSize / 4> v{};
    try {
        for (int& i : v)
            i = stream->ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("trophy record ends early");
    }
    size_t i = 0;
    for (int* field : Fields(*this))
        *field = v[i++];
}

int TTrophies::GetTrophy(int t) const {
    const TSaveData* p = Player();
    if (!p || t < 1 || t > NumTrophies) return 0;
    return p->TrophiesList[size_t(t)];
}

void TTrophies::SetTrophy(int t, int v) {
    TSaveData* p = Player();
    if (!p || t < 1 || t > NumTrophies) return;
    int& flag = p->TrophiesList[size_t(t)];
    // Only a new win is announced; setting a won trophy again is silent.
    if (v == 1 && flag != 1) checkNewTrophies = 1;
    flag = v;
}

void TTrophies::Award(int t) {
    if (GetTrophy(t) == 0) SetTrophy(t, 1);
}

void TTrophies::AddPoints(int points) {
    // The sum is formed in 64 bits and then cut to the int range: 2147483647 plus 10 stays
    // 2147483647 instead of overflowing.
    totalPointsEarned = int(std::clamp<int64_t>(int64_t(totalPointsEarned) + points, INT_MIN, INT_MAX));
    if (totalPointsEarned >= EARN_POINTS_FOR_ALL_GAMES) Award(5);
}

void TTrophies::HarvestedItem(int code, int flag) {
    // Codes 5, 5, 7 give the counts 1, 2, 1: another product starts a new run with itself as the
    // first.
    if (code == lastItem) {
        ++lastItemCount;
    } else {
        lastItemCount = 1;
        lastItem = code;
    }
    if (lastItemCount >= HARVEST_GOAL_2) Award(4);
    if (lastItemCount >= HARVEST_GOAL_1) Award(3);
    // Other products in between do not break this run; IceCreamMelted does.
    if (code == kIceCream) {
        ++numIceCreamsInARow;
        if (numIceCreamsInARow >= ICE_CREAMS_IN_A_ROW) Award(10);
    }
    const auto& score = TrophyHooks().GetScoreForItem;
    AddPoints(score ? score(code, flag, 0) : 0);
}

void TTrophies::IceCreamMelted() {
    numIceCreamsInARow = 0;
}

void TTrophies::BigItemCreated() {
    ++numBigItemsMade;
    if (numBigItemsMade >= BIG_ITEM_CREATE_COUNT) Award(16);
}

void TTrophies::GotEggs() {
    if (GetTrophy(15)) return;
    ++numEggsWithoutBeingPecked;
    if (numEggsWithoutBeingPecked >= NUM_EGGS_WITHOUT_GETTING_PECKED) Award(15);
}

void TTrophies::WasPecked() {
    numEggsWithoutBeingPecked = 0;
}

void TTrophies::PlantDestroyedByRodent() {
    // Trophy 8 concerns chapter 3 alone, so losses elsewhere do not count.
    if (Chapter() == 3) ++numPlantsDestroyedByRodents;
}

void TTrophies::UsedMagicSpell() {
    if (Mode() == kRelaxed) ++numMagicSpellsUsed;
}

void TTrophies::FailedLevel() {
    if (Mode() == kExpert) ++numFailedOrdersInThisGame;
}

void TTrophies::FinishedBonusRound(int score, int flag) {
    AddPoints(score);
    if (score >= BONUS_ROUND_SCORE) Award(12);
    if (flag != 0) Award(14);
}

void TTrophies::CheckForNewTrophiesAfterLevel(int points, int alreadyCounted) {
    const bool failed = Failed();
    const int mode = Mode();
    // A restored level has its points in the total already, so just the goal is tested again, in
    // case the flag is not set yet.
    if (!alreadyCounted)
        AddPoints(points);
    else if (totalPointsEarned >= EARN_POINTS_FOR_ALL_GAMES)
        Award(5);
    if (Chapter() == 1 && Level() == 3 && !failed) Award(9);
    if (!failed && mode != kRelaxed) {
        if (!alreadyCounted) ++numCompletedOrdersInARow;
        if (numCompletedOrdersInARow >= NUM_COMPLETED_ORDERS_IN_A_ROW) Award(13);
    }
    if (FinishedGameOnAnyMode()) Award(6);
    // The smallest stock decides: six goods at 12 and one at 11 are not enough.
    const bool auctionFull =
        std::min({numMilkStoredForAuction, numEggsStoredForAuction, numOrangesStoredForAuction,
                  numIceCreamStoredForAuction, numPiesStoredForAuction, numSweatersStoredForAuction,
                  numWoolStoredForAuction}) >= STORE_MAX_FOR_AUCTION;
    if (auctionFull) Award(14);
    if (numFailedOrdersInThisGame == 0 && mode == kExpert && AtTheLastLevel()) Award(2);
    if (mode == kRelaxed && numMagicSpellsUsed == 0 && !failed && AtTheLastLevel()) Award(7);
    if (Chapter() == 3 && Level() == kLastLevel && !failed && numPlantsDestroyedByRodents == 0) Award(8);
    if (mode != kRelaxed && !failed && Chapter() > 1 && TimeLeftRatio() >= COMPLETE_ORDER_WITH_TIME_LEFT)
        Award(11);
    // Comes after the other awards so that trophy 1 can follow in the same call as the last of
    // 2-16.
    CheckObtainedAll();
    // Cleared after the test for trophy 8 has read it.
    if (Level() == kLastLevel) numPlantsDestroyedByRodents = 0;
}

void TTrophies::CheckObtainedAll() {
    // Starts at 2, since trophy 1 is the one being decided. Without a player GetTrophy gives 0 and
    // the loop leaves at once.
    for (int t = 2; t <= NumTrophies; ++t)
        if (!GetTrophy(t)) return;
    Award(1);
}

int TTrophies::FinishedGameOnAnyMode() const {
    return AtTheLastLevel() && !Failed() ? 1 : 0;
}
