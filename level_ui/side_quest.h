#pragma once
// Free mode's side quests and the farm ranking they compete in. A small form
// until the quests are built: what the farm play reads and sets, the goods
// the barn reports, and the ranking.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "framework/animation.h"
#include "platform/byte_stream.h"
#include "platform/clock.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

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

class TRank {
public:
    // The portrait: rivals 1-7, the heroine's own entry otherwise.
    MVImagePtr GetImage() const {
        if (!GameImages) return nullptr;
        switch (imageid) {
        case 1:
            return GameImages->character2;
        case 2:
            return GameImages->character3;
        case 3:
            return GameImages->character4;
        case 4:
            return GameImages->character5;
        case 5:
            return GameImages->character8;
        case 6:
            return GameImages->character11;
        case 7:
            return GameImages->character12;
        default:
            return GameImages->character1;
        }
    }

    int imageid = 0; // 0 the heroine, 1-7 a rival
    std::string name;
    std::string text;
    int isPemmy = 0;
    int score = 0; // the farm's worth
};
using TRankPtr = std::shared_ptr<TRank>;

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
    // A product landed in the barn.
    void HarvestedItem(int code) { harvested.push_back(code); }

    // Four different rivals above the heroine's own farm.
    void MakeRankings() {
        auto text = [](const std::string& key) {
            return GameText ? GameText->FindString(key) : std::string();
        };
        std::array<int, 4> drawn{};
        static constexpr int kScores[4] = {500000, 300000, 150000, 50000};
        for (int i = 0; i < 4; ++i) {
            int n;
            bool again;
            do {
                n = plat::Rand(1, 7);
                again = false;
                for (int j = 0; j < i; ++j)
                    again = again || drawn[size_t(j)] == n;
            } while (again);
            drawn[size_t(i)] = n;
            auto r = std::make_shared<TRank>();
            r->imageid = n;
            r->score = kScores[i];
            r->name = text("Competition Rank Name " + std::to_string(n));
            r->text = text("Competition Rank Text " + std::to_string(n));
            rankings[size_t(i)] = r;
        }
        auto own = std::make_shared<TRank>();
        own->isPemmy = 1;
        own->score = farmWorth;
        own->name = text("Competition Rank Name Pemmy");
        own->text = text("Competition Rank Text Pemmy");
        rankings[4] = own;
    }

    std::array<TRankPtr, 5> rankings; // entry 0 the top place
    int farmWorth = 0;
    std::shared_ptr<TQuest> quest;
    int questState = questStateWaitForNewQuest;
    std::shared_ptr<TAnimation> countdownToNextQuest;
    int playable = 1;
    std::vector<int> harvested;
};

// The free-mode game's side quest; made on first use until the farm play
// owns one.
inline TSideQuest& CurrentSideQuest() {
    static TSideQuest quest;
    if (!quest.rankings[0]) quest.MakeRankings();
    return quest;
}
