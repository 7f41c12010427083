#pragma once
// The running state of the current level: its clock, the time left and the
// customers still waiting. Also routes each delivered product to one of the
// first three customers or to the bonus-round stock.
#include "core/animation_record.h"
#include "core/customer.h"
#include "platform/byte_stream.h"

#include <memory>
#include <optional>
#include <vector>

class TLevelProgress {
public:
    // Limits of a sound saved game: a level has at most 16 customers, and no
    // order line of ours comes near these.
    static constexpr int MaxCustomers = 16;
    static constexpr int MaxProductLines = 64;
    static constexpr int MaxProductCount = 9999;
    // Customers served directly; the others wait in the stack.
    static constexpr int ServedCustomers = 3;

    // The level clock, none until the farm play builds it; saved as an
    // animation-state record.
    std::shared_ptr<TAnimation> ClockTimer;
    int TimeLeft = 0; // seconds
    std::vector<std::shared_ptr<TCustomer>> CustomerLeft;
    // Cache: per product code, the open counts of all waiting customers.
    std::optional<std::vector<TCustomerProduct>> TotalProducts;

    void Clear();
    // Time limit and a copy of each of the level's customers; nothing for null.
    template <class LevelData>
    void SetFromLevelData(const LevelData* levelData) {
        if (levelData) SetFromLevel(levelData->TimeLimit, levelData->CustomerList);
    }
    void SetFromLevel(int timeLimit, const std::vector<std::shared_ptr<TCustomer>>& customers);

    int IsOrderCompleted() const;
    // Sum of Count of that product over the first three customers.
    int GoalLeft(int code) const;
    // A product landed in the barn at (x, y): counted for the trophies, then
    // routed. 1 when an open line of the first three customers took it, 0
    // when it went to the bonus-round stock.
    int HarvestedItem(int code, float x, float y);
    int DecreaseContainer(int code, float x, float y);
    // The stock slot and amount of a product; unless dryRun, the amount is
    // added to the current player's stock. Returns the amount.
    static int CheckBonusGameStock(int dryRun, int code);
    static int BonusStockSlot(int code);
    static int BonusStockAmount(int code);

    void CalculateTotals();
    void CheckTotal(const TCustomerProduct& line);
    int GetProductLeft(int code, int recalc);

    // A null stream writes or reads nothing. Load throws TCorruptSaveGame for
    // a record that ends early or holds impossible counts, and then leaves the
    // progress as it was; customers without lines are dropped.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);
};
