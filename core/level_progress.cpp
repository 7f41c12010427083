/*
 * Keeps the level's customers in one queue and answers every question from it. A delivery is
 * offered to the customers at the front, and what they refuse goes to the current player's bonus
 * stock; completion and totals look at the whole queue. The totals are cached, so a caller that
 * needs them current after the queue or an order changed asks GetProductLeft with recalc 1. Save
 * and Load must keep the same field order.
 */
#include "core/level_progress.h"

#include "core/corrupt_save.h"
#include "core/game_progress.h"
#include "core/progress_hooks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Callers add in 64 bits and clamp here, because overflowing a signed int is undefined: INT_MAX
// plus 2 stays INT_MAX.
int SaturatedSum(int64_t sum) {
    return int(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// A deep copy with new line objects, so changes to the running orders do not reach the level's own
// data. Just the picture number, product codes and counts are carried over; other fields keep
// their defaults. The source lines must not be null.
std::shared_ptr<TCustomer> CopyCustomer(const TCustomer& from) {
    auto copy = std::make_shared<TCustomer>();
    copy->CharacterImage = from.CharacterImage;
    for (const auto& line : from.ProductList) {
        auto l = std::make_shared<TCustomerProduct>();
        l->ContentType = line->ContentType;
        l->Count = line->Count;
        copy->ProductList.push_back(l);
    }
    return copy;
}

} // namespace

void TLevelProgress::Clear() {
    ClockTimer.reset();
    TimeLeft = 0;
    CustomerLeft.clear();
}

void TLevelProgress::SetFromLevel(int timeLimit, const std::vector<std::shared_ptr<TCustomer>>& customers) {
    TimeLeft = timeLimit;
    CustomerLeft.clear();
    for (const auto& c : customers) {
        // Null entries are dropped here, which lets the other methods use the queue's pointers
        // unchecked.
        if (c) CustomerLeft.push_back(CopyCustomer(*c));
    }
}

// Looks at the whole queue, not just the served customers; an empty queue counts as completed.
int TLevelProgress::IsOrderCompleted() const {
    for (const auto& c : CustomerLeft) {
        if (c->HasOpenLine()) return 0;
    }
    return 1;
}

int TLevelProgress::GoalLeft(int code) const {
    int64_t sum = 0;
    // With two customers left this is 2, so the loop stays inside the queue. Orders of 2 and 3 for
    // the code then give 5.
    const size_t served = std::min<size_t>(CustomerLeft.size(), ServedCustomers);
    for (size_t i = 0; i < served; ++i) {
        for (const auto& line : CustomerLeft[i]->ProductList) {
            if (line->ContentType == code) sum += line->Count;
        }
    }
    return SaturatedSum(sum);
}

int TLevelProgress::HarvestedItem(int code, float x, float y) {
    // The hook may be unset. It runs before routing, so a product that ends up in the bonus stock
    // is counted too.
    if (const auto& trophies = ProgressHooks().TrophyHarvestedItem) trophies(code);
    return DecreaseContainer(code, x, y);
}

int TLevelProgress::DecreaseContainer(int code, float x, float y) {
    // Copies, because accepting may let the HUD change the queue.
    const size_t served = std::min<size_t>(CustomerLeft.size(), ServedCustomers);
    // The copied pointers also keep each customer alive during its own call, even if it leaves the
    // queue meanwhile.
    const std::vector<std::shared_ptr<TCustomer>> front(CustomerLeft.begin(),
                                                        CustomerLeft.begin() + long(served));
    for (const auto& customer : front) {
        // The queue order is the priority: the first customer to accept takes the product and the
        // rest are not asked.
        if (customer->DecreaseContainer(code, x, y)) return 1;
    }
    CheckBonusGameStock(0, code);
    return 0;
}

// Codes 101-113 share the slots of 1-13: 109 becomes 9 and gives slot 2. Codes outside both ranges
// give slot 0, which is also the slot of code 8.
int TLevelProgress::BonusStockSlot(int code) {
    const int base = code > 100 ? code - 100 : code;
    // Tests the code itself, since 14 or 100 would otherwise reach the default case and give slot
    // 7.
    if (code < 1 || (code > 13 && code < 101) || code > 113) return 0;
    switch (base) {
    case 7:
        return 6;
    case 8:
        return 0;
    case 9:
        return 2;
    case 10:
        return 1;
    case 11:
        return 5;
    case 12:
        return 3;
    case 13:
        return 4;
    default:
        return 7; // crops 1-6
    }
}

int TLevelProgress::BonusStockAmount(int code) {
    return code >= 101 && code <= 113 ? 2 : 1;
}

// Code 109 adds 2 to slot 2, code 9 adds 1. The amount is returned even when there is no current
// player to receive it.
int TLevelProgress::CheckBonusGameStock(int dryRun, int code) {
    const int amount = BonusStockAmount(code);
    if (!dryRun) {
        if (const auto& current = ProgressHooks().CurrentGameProgress) {
            if (TGameProgress* progress = current()) {
                int& slot = progress->BonusGameStock[size_t(BonusStockSlot(code))];
                slot = SaturatedSum(int64_t(slot) + amount);
            }
        }
    }
    return amount;
}

void TLevelProgress::CalculateTotals() {
    // Starts from an empty list, so running this twice does not double the counts.
    TotalProducts.emplace();
    for (const auto& c : CustomerLeft) {
        for (const auto& line : c->ProductList)
            CheckTotal(*line);
    }
}

// Keeps one entry per product code: lines of 2 and 3 for the same code become a single entry of 5.
void TLevelProgress::CheckTotal(const TCustomerProduct& line) {
    if (!TotalProducts) TotalProducts.emplace();
    for (auto& total : *TotalProducts) {
        if (total.ContentType == line.ContentType) {
            total.Count = SaturatedSum(int64_t(total.Count) + line.Count);
            return;
        }
    }
    TCustomerProduct entry;
    entry.ContentType = line.ContentType;
    entry.Count = line.Count;
    TotalProducts->push_back(entry);
}

int TLevelProgress::GetProductLeft(int code, int recalc) {
    // Values other than 1 keep an existing cache, even if the queue has changed since.
    if (recalc == 1) TotalProducts.reset();
    if (!TotalProducts) CalculateTotals();
    for (const auto& total : *TotalProducts) {
        if (total.ContentType == code) return total.Count;
    }
    return 0;
}

void TLevelProgress::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    stream->WriteInt(TimeLeft);
    WriteAnimationState(stream, ClockTimer.get());
    stream->WriteInt(int32_t(CustomerLeft.size()));
    for (const auto& c : CustomerLeft) {
        stream->WriteInt(c->CharacterImage);
        stream->WriteInt(int32_t(c->ProductList.size()));
        for (const auto& line : c->ProductList) {
            stream->WriteInt(line->ContentType);
            stream->WriteInt(line->Count);
        }
    }
}

void TLevelProgress::Load(plat::ByteReader* stream) {
    if (!stream) return;
    // Everything is read into a separate object, and the members are replaced after the last read
    // has succeeded.
    TLevelProgress loaded;
    try {
        loaded.TimeLeft = stream->ReadInt();
        loaded.ClockTimer = ReadAnimationState(*stream);
        const int customers = stream->ReadInt();
        // Counts are checked before their loops, so a damaged number cannot drive a huge run of
        // allocations.
        if (customers < 0 || customers > MaxCustomers) throw TCorruptSaveGame("bad customer count");
        for (int i = 0; i < customers; ++i) {
            auto c = std::make_shared<TCustomer>();
            c->CharacterImage = stream->ReadInt();
            const int lines = stream->ReadInt();
            if (lines < 0 || lines > MaxProductLines) throw TCorruptSaveGame("bad order line count");
            for (int j = 0; j < lines; ++j) {
                auto line = std::make_shared<TCustomerProduct>();
                line->ContentType = stream->ReadInt();
                line->Count = stream->ReadInt();
                if (line->Count < 0 || line->Count > MaxProductCount)
                    throw TCorruptSaveGame("bad order count");
                c->ProductList.push_back(line);
            }
            // A customer with nothing to order has nothing to wait for.
            if (!c->ProductList.empty()) loaded.CustomerLeft.push_back(c);
        }
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("level progress record ends early");
    }
    ClockTimer = std::move(loaded.ClockTimer);
    TimeLeft = loaded.TimeLeft;
    CustomerLeft = std::move(loaded.CustomerLeft);
}
