// The lesson on the real game's script and data: the script reader, the
// start kinds, skipping and the music, the saved index, the bubble's layout,
// the steps' timing and the click gate.
#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "framework/fatal_error.h"
#include "level_ui/gui_draw.h"
#include "level_ui/tutorial.h"

namespace {

// Drives the global lesson object tick by tick and checks what each tick leaves behind. Most tests
// put the lesson at a chosen message, run its logic, and then read the message index, the bubble,
// the music volume or the click answer. The lesson, save data, mouse and music are globals shared
// between tests, so the fixture puts them back after each one. Messages are numbered from 1, while
// the message list and the saved index count from 0. A tick stands for 5 ms, which is how the
// millisecond waits below turn into tick counts.
constexpr int kTicksPerSecond = 200;

class TutorialTest : public FarmTest {
protected:
    TTutorial& T() { return *Tutorial; }
    // The skip flag is cleared before Init(0) because a set flag outlives Init for kinds 0 and 2.
    // The volume is set last, so nothing Init does to the music carries over into the next test.
    void TearDown() override {
        CurrentSaveData->gameType = GameModeNormal;
        T().SkippedTutorial = 0;
        T().Init(0);
        if (Game) Game->MusicSetVolume(25, 0);
    }
    // The lesson at message n, as NextBubble reaches it.
    void At(int n) {
        // Init(1) also clears an earlier skip. The index is then set one short because NextBubble
        // steps forward before showing: At(12) sets 11 and lands on 12. In a relaxed game
        // NextBubble jumps from 38 to 42, so At(39) needs the normal mode.
        T().Init(1);
        T().CurrentMessageIndex = n - 1;
        T().NextBubble();
        ASSERT_EQ(T().CurrentMessageIndex, n);
    }
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            T().Logic();
    }
    // Ticks until the message changes; the ticks taken, or -1.
    int TicksUntilNext(int limit) {
        const int from = T().CurrentMessageIndex;
        // Counting starts at 1 and the check follows Logic, so a change made by the very first
        // tick returns 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            T().Logic();
            if (T().CurrentMessageIndex != from) return i;
        }
        return -1;
    }
};

TEST_F(TutorialTest, TheReaderTakesObjectLinesOfFourFieldsOrMore) {
    struct Case {
        const char* name;
        const char* text;
        size_t messages;
        bool bubble;
        float x, y, sizeY;
    };
    // "Tutorial #2" is a text of three lines.
    const Case cases[] = {
        {"four fields", "OBJECT=a,,100,200", 1, false, 100, 200, 0},
        {"a bubble fitted to its text", "OBJECT=b,,10,20,Tutorial #2,1,0,0,50,2,x.ogg", 1, true, 10, 20, 84},
        {"width 0 keeps the lines' height", "OBJECT=b,,10,20,Tutorial #2,1,0,0,0,2,x.ogg", 1, true, 10, 20,
         56},
        {"no equals sign", "OBJECT a,,1,2", 0, false, 0, 0, 0},
        {"another key", "BUBBLE=a,,1,2", 0, false, 0, 0, 0},
        {"three fields", "OBJECT=a,,1", 0, false, 0, 0, 0},
        {"lower-case key", "object=c,,7,8", 1, false, 7, 8, 0},
        {"CR LF endings", "OBJECT=a,,1,2\r\nOBJECT=b,,3,4\r\n", 2, false, 1, 2, 0},
    };
    // One reader serves all the cases, so the counts also prove that LoadScript replaces the
    // earlier messages: "no equals sign" expects 0 right after a case that loaded one.
    TTutorial t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.LoadScript(c.text);
        ASSERT_EQ(t.Messages.size(), c.messages);
        // An empty list has no first message to look at.
        if (!c.messages) continue;
        const TTutorialMessage& m = *t.Messages[0];
        EXPECT_EQ(m.X, c.x);
        EXPECT_EQ(m.Y, c.y);
        ASSERT_EQ(m.Bubble != nullptr, c.bubble);
        if (c.bubble) {
            EXPECT_EQ(m.Bubble->SizeY, c.sizeY);
            // The side is built from whole 6-pixel tiles with the remainder dropped: a height of
            // 84 gives 14 tiles, and 56 gives 9.
            EXPECT_EQ(m.Bubble->CountVertical, int(c.sizeY / 6));
            EXPECT_EQ(m.Bubble->VoFile, "x.ogg");
        }
    }
}

TEST_F(TutorialTest, AMissingScriptIsFatalWithItsPath) {
    auto pak = PakFiles;
    // Without the pack files the script can't be found, which forces the error. The old value is
    // kept in pak because later tests read through the same global.
    PakFiles = nullptr;
    TTutorial t;
    try {
        t.LoadTutorial();
        ADD_FAILURE() << "no error";
    } catch (const TFatalError& e) {
        EXPECT_EQ(std::string(e.what()), "Could not read file '" + ResourcesPath + "tutorial.dat'");
    }
    PakFiles = pak;
}

TEST_F(TutorialTest, TheShippedScriptHasEveryStepWithItsTextAndVoice) {
    ASSERT_EQ(T().MessageCount(), 43);
    for (int i = 0; i < 43; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& b = T().Messages[size_t(i)]->Bubble;
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->Text.empty());
        EXPECT_LE(SplitTextLines(b->Text).size(), 5u);
        char vo[32];
        // The file number is the message number, one more than the list index: entry 0 uses
        // tutorial01.ogg and entry 42 uses tutorial43.ogg.
        std::snprintf(vo, sizeof vo, "tutorial%02d.ogg", i + 1);
        EXPECT_EQ(b->VoFile, vo);
        EXPECT_TRUE(plat::FindFileNoCase(Game->SpeechPath, vo)) << "voice-over in the speech folder";
        EXPECT_GE(b->X, 0);
        // The whole bubble must fit the 1024 by 768 screen.
        EXPECT_LE(b->X + b->SizeX, 1024);
        EXPECT_GE(b->Y, 0);
        EXPECT_LE(b->Y + b->SizeY, 768);
    }
}

TEST_F(TutorialTest, StartKindsRelaxedSkipsAndTheSkipButton) {
    struct Case {
        const char* name;
        int mode, kind;
        int first;              // 0: no message
        std::vector<int> after; // messages NextBubble reaches
    };
    const Case cases[] = {
        {"a new game", GameModeNormal, 1, 1, {2, 3}},
        {"normal level two", GameModeNormal, 2, 38, {39, 40, 41, 42, 43}},
        {"relaxed level two", GameModeRelaxed, 2, 38, {42, 43}},
        {"off", GameModeNormal, 0, 0, {}},
    };
    // Kind 1 starts at message 1 and kind 2 at 38; a relaxed game then passes over 39 to 41. With
    // kind 0 just the missing message is checked, not the index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentSaveData->gameType = c.mode;
        T().Init(c.kind);
        EXPECT_EQ(T().CurrentMessage != nullptr, c.first != 0);
        if (c.first) {
            EXPECT_EQ(T().CurrentMessageIndex, c.first);
        }
        for (int n : c.after) {
            T().NextBubble();
            EXPECT_EQ(T().CurrentMessageIndex, n);
        }
        T().Init(0);
    }
    CurrentSaveData->gameType = GameModeNormal;
    T().Init(1);
    ASSERT_TRUE(T().SkipButton);
    const TButton& skip = *T().SkipButton;
    EXPECT_EQ(skip.x, float(1024 - skip.w - 15));
    EXPECT_EQ(skip.y, 25);
    Game->Mouse.x = int(skip.x) + 5;
    Game->Mouse.y = int(skip.y) + 5;
    // The button is held down for a single tick, then released so that later logic sees no second
    // click.
    Game->Mouse.h1 = 1;
    Run(1);
    Game->Mouse.h1 = 0;
    EXPECT_EQ(T().CurrentMessageIndex, 43) << "skipped to the last message";
    EXPECT_FALSE(T().SkipButton);
    // After a skip, kind 2 stays at 43 instead of starting at 38. The skip therefore holds on
    // later levels until a new game begins.
    for (int kind : {2, 0}) {
        T().Init(kind);
        EXPECT_EQ(T().CurrentMessageIndex, 43) << kind;
    }
    T().Init(1);
    EXPECT_EQ(T().CurrentMessageIndex, 1) << "a new game clears the skip";
    EXPECT_EQ(T().SkippedTutorial, 0);
}

TEST_F(TutorialTest, TheMusicIsAtAThirdUntilTheLastMessageBringsItBack) {
    // Integer division turns 100 into 33. Volume 0 checks that a silent player stays silent, and
    // that 0 is not mistaken for -1, the mark for no volume remembered.
    for (int volume : {100, 0}) {
        SCOPED_TRACE(volume);
        T().Init(0);
        Game->MusicSetVolume(volume, 0);
        T().Init(1);
        EXPECT_EQ(Game->MusicVolume, volume / 3);
        T().CurrentMessageIndex = 42;
        T().NextBubble();
        // The volume climbs over two seconds, so after 200 ticks it lies strictly between 33 and
        // 100. The second run adds two ticks of slack for the end of the climb.
        Run(kTicksPerSecond); // halfway
        if (volume) {
            EXPECT_GT(Game->MusicVolume, 33);
            EXPECT_LT(Game->MusicVolume, 100);
        }
        Run(kTicksPerSecond + 2);
        EXPECT_EQ(Game->MusicVolume, volume);
        EXPECT_EQ(T().OldMusicVolume, -1);
        EXPECT_FALSE(T().CurrentMessage) << "the lesson has run out";
    }
    // A script that ends early gives the music back too.
    Game->MusicSetVolume(90, 0);
    T().Init(1);
    // Stepping on from 43 goes past the last message. No ticks run here, so the volume must jump
    // from 30 back to 90 within NextBubble itself.
    T().CurrentMessageIndex = 43;
    T().NextBubble();
    EXPECT_EQ(Game->MusicVolume, 90);
}

TEST_F(TutorialTest, TheSavedIndexComesBackFadingInAndDamageLeavesItOff) {
    At(12);
    plat::ByteWriter w;
    T().Save(&w);
    ASSERT_EQ(w.Bytes().size(), 4u);
    plat::ByteReader r(w.Bytes());
    // The save holds the index less one, so message 12 is written as 11 in four bytes. Load has to
    // add the one back.
    EXPECT_EQ(r.ReadInt(), 11);
    T().Init(0);
    plat::ByteReader again(w.Bytes());
    T().Load(&again);
    EXPECT_EQ(T().CurrentMessageIndex, 12);
    ASSERT_TRUE(T().CurrentMessage && T().CurrentMessage->Bubble);
    EXPECT_TRUE(T().CurrentMessage->Bubble->FadeAnimation);
    EXPECT_EQ(T().CurrentMessage->Bubble->FadeType, 0);
    plat::ByteWriter resaved;
    T().Save(&resaved);
    EXPECT_EQ(resaved.Bytes(), w.Bytes());

    // With the one added back, -1 means message 0 and 43 means message 44, both just outside 1 to
    // 43. Such values switch the lesson off without an error, unlike the section cut short below.
    for (int saved : {-1, -5, 998, 43}) {
        SCOPED_TRACE(saved);
        plat::ByteWriter b;
        b.WriteInt(saved);
        plat::ByteReader in(b.Bytes());
        T().Load(&in);
        EXPECT_FALSE(T().CurrentMessage);
        EXPECT_FALSE(T().Active());
    }
    // Two bytes can't hold the four-byte index, so reading it must throw.
    const std::vector<uint8_t> shortSection = {1, 0};
    plat::ByteReader in(shortSection);
    EXPECT_THROW(T().Load(&in), TCorruptSaveGame);
}

TEST_F(TutorialTest, BubbleTextOffsetsAndArrowsFollowTheLayout) {
    struct Offset {
        float height;
        int d;
    };
    // The offsets belong to particular bubble heights; 60 is not one of them and gets 0.
    for (const Offset& o :
         {Offset{34, 2}, Offset{56, 1}, Offset{84, 4}, Offset{104, 1}, Offset{132, 1}, Offset{60, 0}})
        EXPECT_EQ(TTutorialBubble::TextOffsetY(o.height), o.d) << o.height;
    TTutorialBubble up, down;
    up.Init("x", 100, 200, nullptr, 1, 3, 60, 56, "");
    down.Init("x", 100, 200, nullptr, 2, 3, 60, 56, "");
    ASSERT_TRUE(up.ArrowAnimation && down.ArrowAnimation);
    // The fifth argument picks the arrow (1 up, 2 down) and the sixth moves it along in 6-pixel
    // tiles. The up arrow starts at x 118 and moves from y 157 to 142. The down arrow sits one
    // tile further right and below the bubble's 9 tiles, moving from y 297 to 312.
    EXPECT_EQ(up.ArrowAnimation->StartX, 100 + 6 * 3);
    EXPECT_EQ(up.ArrowAnimation->StartY, 200 - 43);
    EXPECT_EQ(up.ArrowAnimation->EndY, 200 - 43 - 15);
    EXPECT_EQ(down.ArrowAnimation->StartX, 100 + 6 + 6 * 3);
    EXPECT_EQ(down.ArrowAnimation->StartY, 200 + 43 + 6 * 9);
    EXPECT_EQ(down.ArrowAnimation->EndY, 200 + 43 + 6 * 9 + 15);

    // Tiles, corners and edges round the inside.
    std::vector<TGuiDrawEntry> log;
    // Drawing is recorded through a global pointer to this local list, so it must be reset before
    // the list goes out of scope.
    GuiDrawLog = &log;
    up.DrawBubble();
    GuiDrawLog = nullptr;
    const auto count = [&](const std::string& what) {
        return std::count_if(log.begin(), log.end(), [&](const TGuiDrawEntry& e) { return e.what == what; });
    };
    // A width of 60 makes 10 tiles along the top and bottom; a height of 56 makes 9 down each
    // side.
    EXPECT_EQ(count("bubbleTop"), 10);
    EXPECT_EQ(count("bubbleBottom"), 10);
    EXPECT_EQ(count("bubbleLeft"), 9);
    EXPECT_EQ(count("bubbleRight"), 9);
    EXPECT_EQ(count("bubbleTopLeft") + count("bubbleTopRight") + count("bubbleBottomLeft") +
                  count("bubbleBottomRight"),
              4);
    EXPECT_EQ(count("arrowUp"), 1);
}

TEST_F(TutorialTest, StepsKeepTheirWaitThenFollowAfterTheirDelay) {
    StartLevel({GameModeNormal, 1, 1});
    struct Case {
        int step;
        int ticks; // until the next message, the condition holding from the start
    };
    // Timed steps: show + fade; action steps: wait + 500 ms (0 for 27 and 38;
    // 37 at once once the order is complete).
    const Case cases[] = {
        {2, (6000 + 1000) / 5}, {4, (10000 + 1000) / 5}, {19, (11000 + 1000) / 5}, {39, 5000 / 5},
        {1, (1000 + 500) / 5},  {27, 500 / 5},           {38, 2000 / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        At(c.step);
        const int took = TicksUntilNext(20000);
        // Step 2 should take 7000 / 5 = 1400 ticks, give or take two. A message that never changes
        // returns -1 and fails here as well.
        EXPECT_NEAR(took, c.ticks, 2);
    }
}

TEST_F(TutorialTest, SowingSwitchedOffInStepElevenComesBackAndOnlyTheRightPlotEndsIt) {
    StartLevel({GameModeNormal, 1, 1});
    // The qualified call runs TFarmMap's own Init even if the map's class overrides it. It sets
    // out the plots looked up below.
    Farm().map->TFarmMap::Init();
    Progress().numCrops[1] = 10;
    At(11);
    Run(1);
    EXPECT_EQ(Player().isShowingPlantPointer, 1) << "the step sows flowers";
    Player().TurnOffSowMode();
    Run(1);
    EXPECT_EQ(Player().isShowingPlantPointer, 1) << "back on the next tick";
    // Gives null when the tile holds no soil, hence the check before either plot is used.
    auto plot = [&](int c, int r) {
        return std::dynamic_pointer_cast<TSoil>(Farm().map->GetObjectAtMapPosition(c, r, -1));
    };
    ASSERT_TRUE(plot(11, 11) && plot(9, 11));
    plot(11, 11)->plant = 1;
    // Two seconds is far longer than the 100-tick delay, so a step that accepted the wrong plot
    // would have moved on by now.
    Run(2 * kTicksPerSecond);
    EXPECT_EQ(T().CurrentMessageIndex, 11) << "the other plot first";
    plot(9, 11)->plant = 1;
    // The step's own wait ran out during those two seconds, which leaves just the 500 ms delay:
    // 100 ticks.
    EXPECT_NEAR(TicksUntilNext(1000), 100, 2);
}

TEST_F(TutorialTest, TheGateLetsOnlyEachStepsControlThrough) {
    StartLevel({GameModeNormal, 1, 1});
    Farm().map->TFarmMap::Init();
    struct Case {
        int step;
        int allowX, allowY; // -1: nothing is allowed
        int refuseX, refuseY;
    };
    // Tile (c, r) of the farm lies at (5 + 29c, 18 + 27r).
    const auto tx = [](int c) { return 5 + 29 * c + 14; };
    const auto ty = [](int r) { return 18 + 27 * r + 13; };
    // The first eight steps are timed or just talk, so they refuse even places that other steps
    // allow: step 2 refuses the crates at (19, 16), which step 3 accepts. A refuse pair of -1
    // means no refusal is tried, as for the last two steps.
    const Case cases[] = {
        {2, -1, -1, tx(19), ty(16)},
        {4, -1, -1, tx(7), ty(11)},
        {7, -1, -1, tx(19), ty(6)},
        {8, -1, -1, 500, 400},
        {19, -1, -1, tx(19), ty(16)},
        {39, -1, -1, tx(19), ty(6)},
        {40, -1, -1, 500, 400},
        {41, -1, -1, tx(7), ty(11)},
        {3, tx(19), ty(16), tx(19), ty(6)},
        {14, tx(19), ty(16), tx(7), ty(11)},
        {5, tx(7), ty(11), tx(9), ty(11)},
        {6, tx(19), ty(6), tx(19), ty(16)},
        {15, tx(9), ty(11), tx(19), ty(16)},
        {21, tx(3), ty(11) + 7, tx(9), ty(11)},
        {34, tx(19), ty(6), tx(19), ty(16)},
        {42, 500, 400, -1, -1},
        {43, tx(19), ty(16), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        At(c.step);
        const auto over = [&](int x, int y) {
            Press(x, y, 1);
            // The gate also looks at the tile under the mouse, so it is worked out here from the
            // same pixel: (570 + 1 - 5) / 29 = 19 and (463 - 18) / 27 = 16.
            Farm().mouseMapX = (x + 1 - 5) / 29;
            Farm().mouseMapY = (y - 18) / 27;
            return T().CheckMouseClick();
        };
        if (c.allowX >= 0) {
            EXPECT_EQ(over(c.allowX, c.allowY), 1) << "allowed";
        }
        if (c.refuseX >= 0) {
            EXPECT_EQ(over(c.refuseX, c.refuseY), 0) << "refused";
        }
        EXPECT_EQ(T().CurrentMessageIndex, c.step) << "asking changes nothing";
    }
}

} // namespace
