// The level's hint window on the real game's data: start messages and the
// mode unlocks, the "bought" hints on the fake clock, the one-time event
// hints, the queue, the broom hint, and the saved section.
#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "farm/sheep.h"
#include "farm_fixture.h"
#include "level_ui/gui_draw.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "level_ui/spellbook.h"

namespace {

// The value is not used. The constant exists so that the farm game is registered while globals are
// set up, before any test runs.
const int kFarmGame = RegisterFarmGame();

constexpr int kTicksPerSecond = 200;

class LevelMessagesTest : public FarmTest {
protected:
    // Fetched anew on each call, so a test can go on using it after ForgetLevelMessages.
    TLevelMessages& M() { return *LevelMessages; }
    // The window may not exist yet, so this must be asked before W(), which dereferences it.
    bool Open() { return M().MessageWindow && M().MessageWindow->Active; }
    TMessageWindow& W() { return *M().MessageWindow; }
    // The first line of a tips entry is its header. A missing key gives a placeholder, so the
    // comparison fails with a readable text instead of reading an empty list.
    static std::string Header(const std::string& key) {
        const auto& lines = TipsText->Find(key);
        return lines.empty() ? "(no text)" : lines[0];
    }
    // Advances the message logic alone. The rest of the farm stands still, so a sheep stays as
    // hungry or as busy as the test made it.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            M().Logic();
    }
    // Closing as "ok" does.
    void Close() {
        // Without an open window the check returns from this helper and Hide is not called.
        ASSERT_TRUE(Open());
        W().Hide();
    }
    // Puts a sheep on the map without the shop. The key, the map entry and both counters are
    // changed together, because the map keeps them in step.
    void AddSheep(int eating) {
        auto sheep = std::make_shared<TSheep>();
        sheep->objType = objTypeSheep;
        sheep->key = Map().NextKey();
        sheep->currentlyEaten = eating;
        Map().mapObjects[sheep->key] = sheep;
        ++Map().mapCount;
        ++Map().mapCountUnique;
    }
};

TEST_F(LevelMessagesTest, StartMessagesByModeChapterAndLevelWithTheUnlocks) {
    struct Case {
        // The two "before" values are the unlock flags put into the save data; the "after" values
        // are what the check must leave there.
        int mode, chapter, level, expertBefore, freeBefore;
        const char* key; // nullptr: no message
        // A pointer to a member, so the table names a picture without needing the loaded images.
        // nullptr means that the message has none.
        MVImagePtr TImages::*picture;
        int y, expertAfter, freeAfter;
    };
    // The digits of a key are chapter and level, so "Startup #63" is chapter 6, level 3. Some rows
    // also unlock a mode: chapter 5, level 4 opens its message and sets the expert flag, but with
    // the flag already set it shows nothing. Chapter 8, level 3 does the same for free mode.
    const Case cases[] = {
        {GameModeNormal, 1, 1, 0, 0, nullptr, nullptr, 0, 0, 0},
        {GameModeNormal, 1, 2, 0, 0, nullptr, nullptr, 0, 0, 0},
        {GameModeNormal, 1, 3, 0, 0, "Startup #13", &TImages::tips11, 351, 0, 0},
        {GameModeRelaxed, 2, 4, 0, 0, "Startup #24", &TImages::tips4, 327, 0, 0},
        {GameModeNormal, 6, 3, 0, 0, "Startup #63", &TImages::tips33, 377, 1, 0},
        {GameModeNormal, 5, 4, 0, 0, "Startup #54", &TImages::tips35, 351, 1, 0},
        {GameModeNormal, 5, 4, 1, 0, nullptr, nullptr, 0, 1, 0},
        {GameModeNormal, 8, 3, 1, 0, "Startup #83", &TImages::tips35, 351, 1, 1},
        {GameModeNormal, 8, 3, 1, 1, nullptr, nullptr, 0, 1, 1},
        {GameModeNormal, 6, 1, 0, 0, "Startup #61", &TImages::tips9, 351, 1, 0},
        {GameModeNormal, 6, 2, 0, 0, nullptr, nullptr, 0, 0, 0},
        {GameModeNormal, 9, 1, 0, 0, nullptr, nullptr, 0, 0, 0},
        {GameModeNormal, 2, 0, 0, 0, nullptr, nullptr, 0, 0, 0},
        {GameModeExpert, 3, 3, 1, 0, "Startup #33", &TImages::tips18, 351, 1, 0},
        {GameModeFree, 0, 0, 0, 0, "Startup Freemode", nullptr, 384, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.chapter) + "," +
                     std::to_string(c.level));
        StartLevel({c.mode, c.chapter, c.level});
        Progress().CurrentChapter = c.chapter;
        Progress().CurrentLevel = c.level;
        // Set after StartLevel, so the check starts from the row's own values whatever starting
        // the level did.
        CurrentSaveData->unlockedExpertMode = c.expertBefore;
        CurrentSaveData->unlockedFreeMode = c.freeBefore;
        M().CheckStartupMessage();
        if (!c.key) {
            EXPECT_FALSE(Open());
        } else {
            ASSERT_TRUE(Open());
            EXPECT_EQ(W().MessageHeader, Header(c.key));
            EXPECT_EQ(W().MessageType, 0);
            // Start messages belong to no numbered check, hence -1. Hints carry the number of
            // their check here.
            EXPECT_EQ(W().MessageIndex, -1);
            EXPECT_EQ(W().MessageImage, c.picture ? GameImages->*c.picture : nullptr);
            EXPECT_EQ(W().MessagePositionY, c.y);
            // An open message takes the farm out of play and blocks the buttons, so it has to be
            // closed before the next row.
            EXPECT_EQ(Farm().farmState, TFarmplay::farmStateShowingMessage);
            EXPECT_EQ(SharedState->disableButtons, 1);
            Close();
        }
        // Compared for rows without a message as well, since a flag must not change silently
        // there.
        EXPECT_EQ(CurrentSaveData->unlockedExpertMode, c.expertAfter);
        EXPECT_EQ(CurrentSaveData->unlockedFreeMode, c.freeAfter);
    }
}

TEST_F(LevelMessagesTest, TheSheepHintNagsEveryTwelveSecondsOfPlayUntilASheepIsBought) {
    StartLevel({GameModeNormal, 2, 1});
    Progress().CurrentChapter = 2;
    Progress().CurrentLevel = 1;
    // Twelve seconds are 2400 ticks. After 2398 the hint must still be away, and the next three
    // bring the total to 2401.
    Run(12 * kTicksPerSecond - 2);
    EXPECT_FALSE(Open());
    Run(3);
    ASSERT_TRUE(Open()) << "12 s of play";
    EXPECT_EQ(W().MessageHeader, Header("Ingame #1"));
    EXPECT_EQ(W().MessageType, 1);
    EXPECT_EQ(W().MessageImage, GameImages->tips12);
    EXPECT_EQ(W().MessagePositionY, 329);
    EXPECT_EQ(W().MessageIndex, TLevelMessages::CHECK_BOUGHT_SHEEP);
    // Time spent with the window open must not count towards the next wait, which starts when it
    // is closed.
    Run(20 * kTicksPerSecond);
    Close();
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);

    // The wait stands while the shop is open.
    Run(6 * kTicksPerSecond);
    // The state is set directly. These 30 s would be enough for two hints if time in the shop
    // counted.
    Farm().farmState = TFarmplay::farmStateShop;
    Run(30 * kTicksPerSecond);
    EXPECT_FALSE(Open());
    Farm().farmState = TFarmplay::farmStatePlaying;
    // Together with the 1200 ticks before the shop this makes 2402 of play, just past the 2400
    // needed.
    Run(6 * kTicksPerSecond + 2);
    ASSERT_TRUE(Open()) << "again 12 s of play after closing";
    Close();

    AddSheep(0);
    Run(12 * kTicksPerSecond + 2);
    EXPECT_FALSE(Open()) << "a sheep is bought";
    // The flag says that the check is settled, not that a window was seen: here it is set because
    // the sheep was found.
    EXPECT_EQ(M().HasShownIngameMessage[TLevelMessages::CHECK_BOUGHT_SHEEP], 1);
    // The feeding check follows 1000 ticks after the first is settled. That happened up to two
    // ticks before the last run ended, so 996 more must stay quiet and four further ones must open
    // it.
    Run(5 * kTicksPerSecond - 4);
    EXPECT_FALSE(Open());
    Run(4);
    ASSERT_TRUE(Open()) << "5 s later, with no sheep eating";
    EXPECT_EQ(W().MessageHeader, Header("Ingame #2"));
    EXPECT_EQ(W().MessageIndex, TLevelMessages::CHECK_FEED_SHEEP);
    Close();
    Run(60 * kTicksPerSecond);
    EXPECT_FALSE(Open()) << "once";
}

TEST_F(LevelMessagesTest, TheFeedingHintStaysAwayWhileASheepEats) {
    StartLevel({GameModeRelaxed, 2, 1});
    Progress().CurrentChapter = 2;
    Progress().CurrentLevel = 1;
    AddSheep(1);
    // 4000 ticks cover both waits in a row, 12 s and 5 s, or 3400 ticks, with some to spare.
    Run(20 * kTicksPerSecond);
    EXPECT_FALSE(Open());
    // Settled without a window, because a sheep was eating at the moment of the check. It won't be
    // asked again.
    EXPECT_EQ(M().HasShownIngameMessage[TLevelMessages::CHECK_FEED_SHEEP], 1) << "judged once";
}

TEST_F(LevelMessagesTest, NoHintsInExpertFreeOrExtraMode) {
    for (int mode : {GameModeExpert, GameModeFree, GameModeExtra}) {
        SCOPED_TRACE(mode);
        StartLevel({mode, 2, 1});
        Progress().CurrentChapter = 2;
        Progress().CurrentLevel = 1;
        // Chapter and level are those that bring the sheep hint in normal mode, and 30 s is well
        // past its wait, so the mode alone keeps the window shut.
        Run(30 * kTicksPerSecond);
        M().StartEvent(TLevelMessages::CHECK_RODENT_ARRIVES);
        EXPECT_FALSE(Open());
        // The flag stays at zero, so a refused event does not use up the hint.
        EXPECT_EQ(M().HasShownIngameMessage[TLevelMessages::CHECK_RODENT_ARRIVES], 0);
    }
}

TEST_F(LevelMessagesTest, EachEventHintShowsOnceWithItsTextPictureAndWindow) {
    struct Case {
        int check;
        const char* key;
        MVImagePtr TImages::*picture;
        int y, type;
    };
    // The key's number is the check's plus one: check 14 shows "Ingame #15". Check 29 has no
    // picture, and check 37 is the one with window type 0.
    const Case cases[] = {
        {14, "Ingame #15", &TImages::tips22, 317, 1}, {15, "Ingame #16", &TImages::tips22, 317, 1},
        {16, "Ingame #17", &TImages::tips38, 317, 1}, {17, "Ingame #18", &TImages::tips27, 317, 1},
        {18, "Ingame #19", &TImages::tips39, 317, 1}, {19, "Ingame #20", &TImages::tips37, 329, 1},
        {20, "Ingame #21", &TImages::tips19, 317, 1}, {21, "Ingame #22", &TImages::tips19, 317, 1},
        {22, "Ingame #23", &TImages::tips12, 329, 1}, {23, "Ingame #24", &TImages::tips9, 329, 1},
        {24, "Ingame #25", &TImages::tips9, 329, 1},  {25, "Ingame #26", &TImages::tips26, 329, 1},
        {26, "Ingame #27", &TImages::tips25, 317, 1}, {27, "Ingame #28", &TImages::tips24, 329, 1},
        {28, "Ingame #29", &TImages::tips28, 329, 1}, {29, "Ingame #30", nullptr, 329, 1},
        {30, "Ingame #31", &TImages::tips34, 317, 1}, {31, "Ingame #32", &TImages::tips32, 329, 1},
        {32, "Ingame #33", &TImages::tips31, 329, 1}, {33, "Ingame #34", &TImages::tips12, 317, 1},
        {34, "Ingame #35", &TImages::tips22, 317, 1}, {35, "Ingame #36", &TImages::tips40, 311, 1},
        {36, "Ingame #37", &TImages::tips42, 317, 1}, {37, "Ingame #38", &TImages::tips43, 351, 0},
    };
    StartLevel({GameModeNormal, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        M().StartEvent(c.check);
        ASSERT_TRUE(Open());
        EXPECT_EQ(W().MessageHeader, Header(c.key));
        EXPECT_EQ(W().MessageImage, c.picture ? GameImages->*c.picture : nullptr);
        EXPECT_EQ(W().MessagePositionY, c.y);
        EXPECT_EQ(W().MessageType, c.type);
        EXPECT_EQ(W().MessageIndex, c.check);
        EXPECT_FALSE(W().MessageText.empty());
        EXPECT_EQ(M().HasShownIngameMessage[size_t(c.check)], 1);
        Close();
        // The flag set by the first showing makes the same event do nothing from now on.
        M().StartEvent(c.check);
        EXPECT_FALSE(Open()) << "once";
    }
    // Checks below 14 only tally; no rule raises check 7, so not all are ever
    // handled.
    for (int check = 0; check < 14; ++check) {
        M().StartEvent(check);
        EXPECT_FALSE(Open());
        EXPECT_EQ(M().HasShownIngameMessage[size_t(check)], 0);
    }
    // Checks 14 to 37 were settled by the loop above. Settling the rest except the broom leaves
    // exactly one open.
    for (int check = 0; check < 14; ++check)
        if (check != TLevelMessages::CHECK_BOUGHT_BROOM) M().HasShownIngameMessage[size_t(check)] = 1;
    // Despite its name the method does not answer yes or no here: it returns the number of the
    // check still open.
    EXPECT_EQ(M().AreAllChecksShown(), TLevelMessages::CHECK_BOUGHT_BROOM);
    EXPECT_EQ(M().HasShownAllIngameMessages, 0);
}

TEST_F(LevelMessagesTest, HintsRaisedWhileOneIsOpenFollowInArrivalOrder) {
    StartLevel({GameModeNormal, 2, 3});
    // The first hint opens at once and never enters the queue, so three events leave two waiting.
    // The numbers are out of order on purpose: 14 must follow 16 because it arrived later.
    M().StartEvent(16);
    M().StartEvent(14);
    M().StartEvent(36);
    EXPECT_EQ(M().MessageQueue.size(), 2u);
    EXPECT_EQ(W().MessageIndex, 16);
    // Closing a hint opens the next one straight away, without a tick of logic in between.
    W().Hide();
    ASSERT_TRUE(Open());
    EXPECT_EQ(W().MessageIndex, 14);
    W().Hide();
    ASSERT_TRUE(Open());
    EXPECT_EQ(W().MessageIndex, 36);
    // With the book marked as open, closing the last hint must return the farm to the spell book
    // and not to play.
    GamePlay->spellbook.Active = 1;
    W().Hide();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateSpellbook) << "back to the open spell book";
    // GamePlay is a global, so the mark is taken back before the next test.
    GamePlay->spellbook.Active = 0;
}

TEST_F(LevelMessagesTest, TheBroomIsBoughtBeforeAQueuedHintOpens) {
    StartLevel({GameModeNormal, 2, 3});
    M().StartEvent(TLevelMessages::CHECK_BROOM_BOUGHTNOW);
    M().StartEvent(TLevelMessages::CHECK_SOIL_THIRSTY);
    // The purchase puts the broom on the pointer before the queue is asked.
    W().Hide();
    ASSERT_TRUE(Farm().movedObject->objectReference);
    EXPECT_EQ(Farm().movedObject->objectReference->objType, objTypeBroom);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects);
    // The waiting hint must survive these ticks: it is held back while the farm is moving the
    // broom, not thrown away.
    Run(10);
    EXPECT_FALSE(Open()) << "the farm is busy with the broom";
    // Stands in for putting the broom down. Once the farm is in play again, one tick is enough to
    // open the hint.
    Farm().farmState = TFarmplay::farmStatePlaying;
    Run(1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(W().MessageIndex, TLevelMessages::CHECK_SOIL_THIRSTY);
}

TEST_F(LevelMessagesTest, TheSavedSectionIsThirtyNineIntsAndDamageIsCorrupt) {
    StartLevel({GameModeNormal, 2, 3});
    M().HasShownIngameMessage[3] = 1;
    M().HasShownIngameMessage[37] = 1;
    plat::ByteWriter w;
    M().Save(&w);
    // One int for each of the checks 0 to 37 and one for the all-shown flag: 39 x 4 = 156 bytes.
    ASSERT_EQ(w.Bytes().size(), 39u * 4);
    const std::vector<uint8_t> bytes = w.Bytes();
    // Clears the flags in memory, so those found after Load must have come from the bytes.
    ForgetLevelMessages();
    plat::ByteReader r(bytes);
    M().Load(&r);
    EXPECT_EQ(M().HasShownIngameMessage[3], 1);
    EXPECT_EQ(M().HasShownIngameMessage[37], 1);
    EXPECT_EQ(M().HasShownIngameMessage[4], 0);

    struct Case {
        const char* name;
        // How many of the good bytes are kept, then the offset to overwrite and the new byte. A
        // value of 0 means that nothing is overwritten.
        size_t length;
        size_t at;
        uint8_t value;
    };
    // Offset 8 is the int of check 2, and offset 38 x 4 = 152 is the all-shown flag. Both accept 0
    // or 1, so 2 and 5 are damage, as is a section that ends early.
    const Case damaged[] = {{"short", 38 * 4, 0, 0},
                            {"empty", 0, 0, 0},
                            {"flag 2", 39 * 4, 8, 2},
                            {"all-shown 5", 39 * 4, 38 * 4, 5}};
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.length));
        if (c.value) b[c.at] = c.value;
        plat::ByteReader bad(b);
        EXPECT_THROW(M().Load(&bad), TCorruptSaveGame);
        // Load must judge the whole section before it changes anything. Check 3 keeps its 1, and
        // check 2 stays 0 although the damaged bytes held a 2 for it.
        EXPECT_EQ(M().HasShownIngameMessage[3], 1) << "nothing changed";
        EXPECT_EQ(M().HasShownIngameMessage[2], 0);
    }
}

TEST_F(LevelMessagesTest, EveryKeyPictureAndButtonTheWindowAndLessonUseResolves) {
    std::vector<std::string> keys = {"Startup Freemode"};
    for (int c = 1; c <= 8; ++c)
        for (int l = 1; l <= 5; ++l)
            if (M().HasStartMessage(c, l))
                keys.push_back("Startup #" + std::to_string(c) + std::to_string(l));
    // The free-mode key and 28 of the 40 chapter and level pairs. A start message added or removed
    // changes this count.
    EXPECT_EQ(keys.size(), 29u);
    // Numbers 1 to 38 without 9 add 37 keys, so 66 texts are looked up in all.
    for (int n = 1; n <= 38; ++n)
        if (n != 9) keys.push_back("Ingame #" + std::to_string(n));
    for (const std::string& key : keys)
        EXPECT_FALSE(TipsText->FindString(key).empty()) << key;
    for (MVImagePtr TImages::*image :
         {&TImages::backgroundPopup, &TImages::backgroundPopup2, &TImages::banner, &TImages::arrowUp,
          &TImages::arrowDown, &TImages::bubbleTop, &TImages::bubbleBottom, &TImages::bubbleLeft,
          &TImages::bubbleRight, &TImages::bubbleTopLeft, &TImages::bubbleBottomRight})
        EXPECT_TRUE(GameImages->*image);
    EXPECT_EQ(gui::ImageW(GameImages->bubbleTop), 6);
    EXPECT_EQ(gui::ImageH(GameImages->bubbleLeft), 6);
    EXPECT_TRUE(FindImage("objSoil"));
    M().StartEvent(TLevelMessages::CHECK_RODENT_ARRIVES);
    ASSERT_TRUE(Open());
    const TButtonPtr ok = W().Menu->FindButton("ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->OKButton, 1);
    EXPECT_EQ(ok->y, 475) << "the small window's button";
    Close();
    // Starting the lesson is what loads its skip button. It is switched off again below so that it
    // does not stay on for later tests.
    Tutorial->Init(1);
    EXPECT_TRUE(Tutorial->SkipButton) << "\"skiptutorial\" loads";
    Tutorial->Init(0);
}

} // namespace
