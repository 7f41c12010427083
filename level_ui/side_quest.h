#pragma once
// Free-mode side quests. A small form until they are built: what the farm
// play reads and sets.
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <array>
#include <memory>

class TQuestCount {
public:
    int count = 0;
    int code = 0;
};

class TQuest {
public:
    static constexpr int NumGoods = 28;
    // The goods index whose product is that code; 255 for none.
    static int GetQuestItemID(int code);

    int finished = 0;
    std::shared_ptr<TAnimation> currTime; // the quest clock
    std::array<TQuestCount, NumGoods> numGoods{};
};

class TSideQuest {
public:
    static constexpr int questStateWaitForNewQuest = 0;
    static constexpr int questStatePlayingQuest = 3;

    void Clear() {}
    void Logic() {}
    void Draw() {}
    int IsInPlayableState() const { return playable; }
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    std::shared_ptr<TQuest> quest;
    int questState = questStateWaitForNewQuest;
    std::shared_ptr<TAnimation> countdownToNextQuest;
    int playable = 1;
};
