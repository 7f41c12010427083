#pragma once
#include "platform/byte_stream.h"

#include <array>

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
    // The 18 counters in field order; a null stream writes or reads nothing.
    void Save(plat::ByteWriter* stream) const {
        if (!stream) return;
        for (const int* v : Fields())
            stream->WriteInt(*v);
    }
    void Load(plat::ByteReader* stream) {
        if (!stream) return;
        for (int* v : Fields())
            *v = stream->ReadInt();
    }

private:
    std::array<int*, 18> Fields() const {
        auto* self = const_cast<TTrophies*>(this);
        return {&self->lastItem,
                &self->lastItemCount,
                &self->numIceCreamsInARow,
                &self->numBigItemsMade,
                &self->numEggsWithoutBeingPecked,
                &self->totalPointsEarned,
                &self->numCompletedOrdersInARow,
                &self->numMilkStoredForAuction,
                &self->numEggsStoredForAuction,
                &self->numOrangesStoredForAuction,
                &self->numIceCreamStoredForAuction,
                &self->numPiesStoredForAuction,
                &self->numSweatersStoredForAuction,
                &self->numWoolStoredForAuction,
                &self->numFailedOrdersInThisGame,
                &self->numMagicSpellsUsed,
                &self->numPlantsDestroyedByRodents,
                &self->checkNewTrophies};
    }
};
