// A customer's card in the HUD: its slide with one bounce, the stamp and the
// slide-out, the next customer coming in from the stack, and the units a line
// takes while they fly.
#include "core/customer.h"
#include "framework/logic_time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A HUD at rest that keeps a queue of the test's own and counts stamp sounds.
struct FakeHud : TCustomerHud {
    std::vector<std::shared_ptr<TCustomer>> queue;
    int stamps = 0;
    int orderComplete = 0;
    int positionUpdates = 0;
    float CurrentHudOffsetX() override { return 0; }
    int IsHudBounced() override { return 1; }
    float PlankH2() override { return 26; }
    float SlotX(int slot) override { return 100.0f + 200.0f * float(slot); }
    void HudNextGoto(float& x, float& y) override {
        x = 800;
        y = 26;
    }
    void PlayStamp() override { ++stamps; }
    void UpdateCustomerPosition() override {
        ++positionUpdates;
        for (size_t i = 0; i < queue.size() && i < 3; ++i)
            queue[i]->Position = int(i) + 1;
    }
    std::vector<std::shared_ptr<TCustomer>>* CustomerLeft() override { return &queue; }
    int IsOrderCompleted() override { return orderComplete; }
};

std::shared_ptr<TCustomer> Customer(std::initializer_list<std::pair<int, int>> lines) {
    auto c = std::make_shared<TCustomer>();
    for (auto [code, count] : lines) {
        auto l = std::make_shared<TCustomerProduct>();
        l->ContentType = code;
        l->Count = count;
        c->ProductList.push_back(l);
    }
    return c;
}

class CustomerCard : public ::testing::Test {
protected:
    FakeHud hud;
    void SetUp() override {
        CustomerHud = &hud;
        LogicDelta = 1;
    }
    void TearDown() override { CustomerHud = nullptr; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            const auto copy = hud.queue;
            for (const auto& c : copy)
                c->Logic();
        }
    }
};

TEST_F(CustomerCard, SlidesBounceOnceAndSettle) {
    struct Case {
        const char* what;
        float from, to;
        float overshootAtLeast, overshootAtMost;
    };
    // A left slide springs back about 21 pixels; a right one dips 1 pixel.
    const Case cases[] = {{"left", 600, 300, 19, 23}, {"right", 300, 600, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        auto card = Customer({{1, 1}});
        card->SetStateNormal();
        card->X = c.from;
        card->GotoX = c.to;
        hud.queue = {card};
        // How far the card springs back past its target once it has bounced.
        const float back = c.to < c.from ? 1.0f : -1.0f;
        bool bounced = false;
        float furthest = 0;
        for (int t = 0; t < 5000; ++t) {
            Ticks(1);
            bounced = bounced || card->FlyBounced;
            if (bounced) furthest = std::max(furthest, back * (card->X - c.to));
            if (bounced && !card->FlyBounced) break;
        }
        EXPECT_EQ(card->X, c.to) << c.what;
        EXPECT_GE(furthest, c.overshootAtLeast) << c.what;
        EXPECT_LE(furthest, c.overshootAtMost) << c.what;
        EXPECT_EQ(card->State, TCustomer::customerStateNormal) << c.what;
        // Settled: it stays.
        Ticks(50);
        EXPECT_EQ(card->X, c.to) << c.what;
    }
}

TEST_F(CustomerCard, StartStateWaitsForTheHudToRest) {
    auto card = Customer({{1, 1}});
    hud.queue = {card};
    card->SetStateStart();
    EXPECT_EQ(card->Y, 26);
    EXPECT_EQ(card->GotoY, 26);
    Ticks(1);
    EXPECT_EQ(card->State, TCustomer::customerStateNormal);
}

TEST_F(CustomerCard, TwoStampedTogetherSoundOnceAndTheLastIsSilent) {
    auto a = Customer({}), b = Customer({}), c = Customer({{1, 1}});
    hud.queue = {a, b, c};
    a->SetStateFinished();
    b->SetStateFinished();
    Ticks(150); // into the stamp's second phase
    EXPECT_EQ(hud.stamps, 1);
    Ticks(400); // stamp over, slid out, gone
    EXPECT_EQ(hud.queue, (std::vector<std::shared_ptr<TCustomer>>{c}));
    EXPECT_EQ(c->Position, 1);

    hud.orderComplete = 1;
    c->ProductList.clear();
    c->SetStateFinished();
    Ticks(600);
    EXPECT_EQ(hud.stamps, 1);
    EXPECT_TRUE(hud.queue.empty());
}

TEST_F(CustomerCard, AServedCardLeavesAndTheThirdComesFromTheStack) {
    struct Case {
        int waiting; // before the first leaves
        bool appears;
    };
    for (const Case& c : {Case{4, true}, Case{3, false}}) {
        hud.queue.clear();
        for (int i = 0; i < c.waiting; ++i) {
            hud.queue.push_back(Customer({{1, 1}}));
            hud.queue.back()->SetStateNormal();
        }
        hud.UpdateCustomerPosition();
        auto first = hud.queue[0];
        first->ProductList.clear();
        first->SetStateFinished();
        // 500 ms stamp, 500 ms second phase, 500 ms slide out.
        Ticks(280);
        EXPECT_EQ(hud.queue.size(), size_t(c.waiting)) << c.waiting;
        EXPECT_LT(first->DrawY, first->Y - 30); // sliding up
        Ticks(40);
        ASSERT_EQ(hud.queue.size(), size_t(c.waiting - 1)) << c.waiting;
        const auto& third = hud.queue[2 < hud.queue.size() ? 2 : hud.queue.size() - 1];
        EXPECT_EQ(third->State == TCustomer::customerStateAppearFromStack, c.appears) << c.waiting;
        if (c.appears) {
            EXPECT_EQ(third->X, hud.SlotX(3));
            Ticks(400); // after its wait, it drops onto the plank
            EXPECT_EQ(third->State, TCustomer::customerStateNormal);
            EXPECT_EQ(third->Y, 26);
        }
    }
}

TEST_F(CustomerCard, LinesTakeUnitsInOrderAndRefuseThoseAlreadyFlying) {
    auto c = Customer({{1, 2}, {1, 1}, {8, 1}});
    hud.queue = {c};
    EXPECT_EQ(c->DecreaseContainer(1, 0, 0), 1);
    EXPECT_EQ(c->DecreaseContainer(1, 0, 0), 1);
    EXPECT_EQ(c->ProductList[0]->DeleteCount, 2); // the first line fills first
    EXPECT_EQ(c->ProductList[1]->DeleteCount, 0);
    EXPECT_EQ(c->DecreaseContainer(1, 0, 0), 1);
    EXPECT_EQ(c->ProductList[1]->DeleteCount, 1);
    // Every flower line has all its units on their way, though Count is
    // still owed.
    EXPECT_EQ(c->DecreaseContainer(1, 0, 0), 0);
    EXPECT_EQ(c->ProductList[0]->Count, 2);
    EXPECT_EQ(c->DecreaseContainer(108, 0, 0), 0); // a big milk can is no milk can
    EXPECT_EQ(c->DecreaseContainer(8, 0, 0), 1);
}

} // namespace
