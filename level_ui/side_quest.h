#pragma once
// Free mode's side quests and the farm ranking they compete in: after a wait
// an envelope slides in; its quest asks for a handful of goods within a time
// limit; the goods delivered for it are paid as one payment plus a time
// bonus. Every other delivery is paid at its price and adds to the farm's
// worth, which is ranked against four rival farms.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "platform/byte_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TQuestCount {
public:
    int count = 0;     // goods still to deliver
    int itemIndex = 0; // the product code of the line
};

// One row of the goods a quest may ask for, by goods index.
struct TQuestGood {
    int code;                  // product code
    int cap;                   // most units a quest asks for
    int secondsPerUnit;        // time allowed for one unit
    int needsObject;           // map object type the farm must hold; 0 for none
    MVImagePtr TImages::*icon; // the plank's and the details window's icon
};

class TQuest {
public:
    static constexpr int NumGoods = 28;     // lines 26 and 27 are never used
    static constexpr int NumKinds = 26;     // goods indexes 0-25
    static constexpr int FirstBigGood = 13; // 13-25 are the cauldron's big goods
    static const std::array<TQuestGood, NumKinds> Goods;

    // A new quest for the farm as it is now.
    static std::shared_ptr<TQuest> Create();
    // Count and product code of one goods line: a random count when chosen.
    static void GetNumProducts(TQuestCount& line, int cap, int goodsIndex, int code, uint32_t chosen);
    // The chosen set with one more good, or 0 when choosing ends.
    static uint32_t GetProdsToUse(uint32_t chosen, int& bigCount, int& limit, int step);
    // Non-zero when the farm holds what the good needs.
    static int IsThisItemAvailable(int goodsIndex);
    static int CalculateTime(const TQuest& quest);
    static float GetTimeForItems(int code, int count);
    static int CalculatePayment(const TQuest& quest);
    // The goods index whose product is that code; 255 for none.
    static int GetQuestItemID(int code);
    // 10 for every whole second left, rounded down to a multiple of 100.
    int GetTimeBonus() const;
    // 1 when every goods line is delivered.
    int AllDelivered() const;

    int personID = 1;
    std::string text;
    int time = 0; // ms, a multiple of 10000
    int payment = 0;
    std::string paymentText;
    std::string timeText;
    int finished = 0;
    std::shared_ptr<TAnimation> currTime; // the quest clock
    std::array<TQuestCount, NumGoods> numGoods{};
};
using TQuestPtr = std::shared_ptr<TQuest>;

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
    static constexpr int questStateWaitForPlayerToAnswerQuest = 1;
    static constexpr int questStateShowQuestDetails = 2;
    static constexpr int questStatePlayingQuest = 3;
    static constexpr int questStateQuestOverMessage = 4;
    static constexpr int questStateQuestFailedMessage = 5;
    static constexpr int questStateReachedNewRank = 6;
    static constexpr int questStateCount = 7;

    static constexpr int FIRST_WAIT_TIME = 480000;
    static constexpr int MIN_WAIT_TIME = 120000;
    static constexpr int MAX_WAIT_TIME = 240000;
    static constexpr int ENVELOPE_X = 21;
    static constexpr int ENVELOPE_Y = 702;
    static constexpr int ENVELOPE_WIDTH = 40;
    static constexpr float START_WINDOW_GOODS_X = 387.0f;
    static constexpr float START_WINDOW_GOODS_Y = 320.0f;
    static constexpr float START_WINDOW_GOODS_WIDTH = 75.0f;
    static constexpr float START_WINDOW_GOODS_HEIGHT = 50.0f;
    static constexpr int START_WINDOW_GOODS_COLUMNS = 4;
    static constexpr float START_WINDOW_GOODS_TEXTOFFSET_X = 15.0f;
    // A saved text line longer than this is not one of ours.
    static constexpr size_t MaxSavedLine = 1000;

    // The record of the saved game. Load throws TCorruptSaveGame for a record
    // it cannot trust; the live side quest is then left as it was.
    void Save(plat::ByteWriter* stream);
    void Load(plat::ByteReader* stream);
    void Clear();
    // Four different rivals above the heroine's own farm.
    void MakeRankings();
    // 1 in states 0, 1 and 3: the farm plays on.
    int IsInPlayableState() const;
    void Logic();
    void LogicReachedNewRank();
    void LogicWaitForNewQuest();
    void LogicWaitForPlayerToAnswerQuest();
    void LogicShowQuestDetails();
    void LogicPlayingQuest();
    void LogicQuestOverMessage();
    void LogicQuestFailedMessage();
    void MakeNewQuest();
    std::string GetRandomThanksText();
    std::string GetRandomFailText();
    void Draw();
    void DrawReachedNewRank();
    void DrawWaitForPlayerToAnswerQuest();
    void DrawShowQuestDetails();
    // x and y advance to the next cell of the grid.
    void DrawContainer(const MVImagePtr& icon, int count, float& x, float& y);
    void DrawPlayingQuest() {}
    void DrawQuestOverMessage(int won);
    void DrawQuestFailedMessage() { DrawQuestOverMessage(0); }
    // A product landed in the barn: counted for the quest or paid.
    void HarvestedItem(int code);
    void CheckPemmyRanking();

    std::shared_ptr<TAnimation> countdownToNextQuest; // may be none after loading
    int questState = questStateWaitForNewQuest;
    int numCompletedQuests = 0;
    int numWonQuests = 0;
    TButtonPtr btnX;
    float envelopeCounter = -50; // envelope x while it slides in
    int shouldEnvelopeFall = 0;
    std::shared_ptr<TAnimation> ShowAnimation; // the details window's fade-in
    TQuestPtr quest;
    TButtonPtr btnYes, btnNo, btnOK;
    int waitExtraTime = 0;            // the envelope was closed: the next wait is longer
    std::array<TRankPtr, 5> rankings; // entry 0 the top place
    int farmWorth = 0;
    int questRank = 0;
    int previousQuestState = 0;
    int firstQuest = 1;

private:
    void DrawWindowBackground();
    void MakeButtons();
};
