// The strip player, its scenes, objects and bubbles, run by the real game on
// small scripts over the built data set.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "framework/logic_time.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/screen_links.h"
#include "frontend/trophy_room_screen.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "support/frontend_fixture.h"

#include <cmath>

namespace {

// These tests run the comic strip screen inside the game and replace the strip it shows with one
// read from a short script. The fixture first brings that screen up, since Play swaps the strip
// held by it, and notes the campaign position so that later checks count only what the strip adds.
// Time then moves in ticks of 5 ms through RunMs or h.Ticks, and input comes as clicks or injected
// keys. Results are read from the scene, its objects and their bubbles, or from pixels of a
// grabbed frame. One test needs no screen and types a bubble built by hand.
class ComicPlayer : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        HandBack(IndexOf(TCurrentScreen::SCREENTYPE_COMIC, "1"));
        ASSERT_TRUE(WaitFor(ComicStripScreen));
        startIndex = Progress().ScreenListIndex;
    }
    // The script replaces the strip being shown; its first scene starts on
    // the next tick.
    TComicStrip& Play(const std::string& script,
                      int returnScreen = TComicStripScreen::ComicReturnNextScreen) {
        // A reference to the screen's own pointer, so assigning to it below changes what the
        // screen plays. The old scene and strip are disposed of while that pointer still reaches
        // them.
        auto& old = ComicStripScreen->ComicStrip;
        old->DisposeCurrentScene();
        old->Dispose();
        auto strip = std::make_shared<TComicStrip>();
        ReadComicScript(*strip, script);
        // A script without a scene leaves no current scene, which the player must take as the end
        // of the strip.
        if (!strip->StripScenes->empty()) strip->CurrentStripScene = strip->StripScenes->front();
        old = strip;
        ComicStripScreen->ReturnScreen = returnScreen;
        // The screen now owns the strip. The reference is good until the next Play puts another in
        // its place.
        return *strip;
    }
    // Looks in the current scene only and returns the first object of that name, or null. After a
    // change of scene the same name may give another object or none.
    TStripSceneObjectPtr Obj(const std::string& name) {
        auto scene = ComicStripScreen->ComicStrip->CurrentStripScene;
        if (scene)
            for (const auto& o : scene->StripSceneObjects)
                if (o->Name == name) return o;
        return nullptr;
    }
    // Clicks the middle of the button. A failed ASSERT leaves this helper but not the test that
    // called it.
    void ClickButton(const std::string& name) {
        auto b = ComicStripScreen->Menu->FindButton(name);
        ASSERT_TRUE(b);
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    // Black enough to be a border bar: each of the three colour bytes must be below 20.
    static bool Dark(const plat::Pixmap& p, int x, int y) {
        const uint8_t* c = p.At(x, y);
        return c[0] < 20 && c[1] < 20 && c[2] < 20;
    }
    // indexAdded is how far the campaign may move: 1 when the strip leads on to the next screen, 0
    // when it goes back to the trophy room.
    void EndInOneTick(int returnScreen, TScreen* destination, int indexAdded);
    int startIndex = 0;
};

// The scenes last longer than the tests stay in them, so it is the buttons that end a scene here
// and not its timer.
const char* kThreeScenes = "SCENENAME=A\nSCENELENGTH=3000\nSCENENAME=B\nSCENELENGTH=3000\n"
                           "SCENENAME=C\nSCENELENGTH=2000\n";

TEST_F(ComicPlayer, NextFadesToTheFollowingSceneWhileBothStandStill) {
    TComicStrip& strip = Play(kThreeScenes);
    RunMs(500);
    // Keeps the first scene alive, so its counter can still be read after the strip has moved on.
    const TStripScenePtr a = strip.CurrentStripScene;
    ClickButton("next"); // two ticks: the press and the release
    ASSERT_TRUE(strip.FadeAnimation);
    const float aLeft = a->SceneAnimation->Counter;
    // Each half of the fade takes 500 ms. The checks stand at 480 and 500, one just before the
    // change of scene and one on it.
    RunMs(480);
    EXPECT_EQ(strip.CurrentStripScene, a) << "darkening for 500 ms";
    EXPECT_EQ(a->SceneAnimation->Counter, aLeft) << "the old scene stands still";
    RunMs(20);
    ASSERT_NE(strip.CurrentStripScene, a);
    const TStripScenePtr b = strip.CurrentStripScene;
    EXPECT_EQ(b->Name, "B");
    const float bLeft = b->SceneAnimation->Counter;
    RunMs(480);
    EXPECT_TRUE(strip.FadeAnimation);
    EXPECT_EQ(b->SceneAnimation->Counter, bLeft) << "the new scene stands still while it lightens";
    RunMs(20);
    EXPECT_FALSE(strip.FadeAnimation);
    RunMs(100);
    // The counter holds the time left, so a running scene shows a smaller number.
    EXPECT_LT(b->SceneAnimation->Counter, bLeft);

    // The same step as the button, called directly. 1000 ms cover both halves of the fade, and
    // changing scenes leaves the campaign position alone.
    ComicStripScreen->ComicStrip->NextScreen();
    RunMs(1000);
    EXPECT_EQ(strip.CurrentStripScene->Name, "C");
    EXPECT_EQ(Progress().ScreenListIndex, startIndex);
    ClickButton("next");
    EXPECT_TRUE(strip.Ended()) << "next on the last scene ends at once";
    EXPECT_EQ(Progress().ScreenListIndex, startIndex + 1);
}

TEST_F(ComicPlayer, TheLastSceneTimerEndsTheStripWithoutAFade) {
    TComicStrip& strip = Play("SCENENAME=A\nSCENELENGTH=1000\n");
    bool faded = false;
    // 199 ticks are 995 ms, one tick short of the scene's length. The two ticks that follow leave
    // one to spare. The fade is looked for on each tick, since a look at the end could miss one.
    for (int i = 0; i < 199 && !strip.Ended(); ++i) {
        h.Ticks(1);
        faded = faded || strip.FadeAnimation;
    }
    EXPECT_FALSE(strip.Ended()) << "not before its 1000 ms";
    h.Ticks(2);
    EXPECT_TRUE(strip.Ended());
    EXPECT_FALSE(faded);
    EXPECT_EQ(Game->DestinationTScreen, GameScreenBase);
}

TEST_F(ComicPlayer, AScriptWithoutASceneEndsAtOnce) {
    // The object and the talk start have no scene to belong to, so nothing can be shown. The
    // campaign still moves on by one, as after a strip that was watched.
    TComicStrip& strip = Play("TALKSTART=5\nOBJECT=A,0,,1,0,0,1,0,-1,0,0,-1,-1,,-1,,0\n");
    h.Ticks(1);
    EXPECT_TRUE(strip.Ended());
    EXPECT_EQ(Game->DestinationTScreen, GameScreenBase);
    EXPECT_EQ(Progress().ScreenListIndex, startIndex + 1);
}

// Skip clicked, Escape and Enter (the go-on button) all in one tick.
void ComicPlayer::EndInOneTick(int returnScreen, TScreen* destination, int indexAdded) {
    TComicStrip& strip = Play(kThreeScenes, returnScreen);
    // Set to a known state, so that finding GameStateSetNextScreen afterwards shows that the strip
    // set it.
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    RunMs(100);
    auto skip = ComicStripScreen->Menu->FindButton("skip");
    // All input is injected before a single tick, so three ways of ending the strip compete within
    // it. The releases follow after that tick.
    plat::InjectMouseMove(int(skip->x) + skip->w / 2, int(skip->y) + skip->h / 2);
    plat::InjectMouseButton(1, true);
    plat::InjectKey(plat::vk::Escape, true);
    plat::InjectKey(plat::vk::Return, true);
    h.Ticks(1);
    plat::InjectMouseButton(1, false);
    plat::InjectKey(plat::vk::Escape, false);
    plat::InjectKey(plat::vk::Return, false);
    EXPECT_TRUE(strip.Ended());
    EXPECT_EQ(Progress().ScreenListIndex, startIndex + indexAdded);
    EXPECT_EQ(Game->DestinationTScreen, destination);
    // Both sides are yes or no: the state changes exactly when the campaign position was meant to
    // move.
    EXPECT_EQ(GamePlay->gameState == TGamePlay::GameStateSetNextScreen, indexAdded == 1);
    EXPECT_EQ(Game->MusicFadeOutLength, 500.0f);
    h.Ticks(1);
    EXPECT_EQ(Progress().ScreenListIndex, startIndex + indexAdded) << "nothing more once ended";
    // Waits for the change of screen for at most 200 ticks, which is 1000 ms, and stops early once
    // it has happened.
    for (int i = 0; i < 200 && Game->CurrentTScreen != destination; ++i)
        h.Ticks(1);
    EXPECT_EQ(Game->CurrentTScreen, destination);
}

TEST_F(ComicPlayer, SkipEscapeAndNextInOneTickGoOnWithTheCampaignOnce) {
    EndInOneTick(TComicStripScreen::ComicReturnNextScreen, GameScreenBase, 1);
}

TEST_F(ComicPlayer, SkipEscapeAndNextInOneTickReturnToTheTrophyRoomOnce) {
    EndInOneTick(TComicStripScreen::ComicReturnTrophyRoom, TrophyRoomScreen, 0);
}

TEST_F(ComicPlayer, ObjectsFollowTheirPhases) {
    // MOVE travels in phase 2, from 500 to 1500 ms, by 200 across and 50 down. At 700 ms a fifth
    // is done, giving 140 and 210; in phase 3 it is back at its start. KNOCK repeats every 600 ms
    // with its sound in phase 1, so 990 ms is 390 ms into the second round: the phase has come
    // again, but the sound must not.
    Play("SCENENAME=A\nSCENELENGTH=3000\n"
         "OBJECT=STAY,0,,1,0,0,1000-#SL#,0,-1,0,0,-1,-1,,-1,,0\n"
         "OBJECT=MOVE,0,,1,100,200,0-500-1000-500,0,2,300,250,-1,-1,,-1,,0\n"
         "OBJECT=SING,0,,1,0,0,0-500-1000,0,-1,0,0,-1,-1,,1,comicnature1,0\n"
         "OBJECT=KNOCK,0,,1,0,0,200-200-200,1,-1,0,0,-1,-1,,1,comicfight1,0\n");
    struct Check {
        int ms;
        bool stayShown;
        float moveX, moveY;
        bool singing;
        bool knocking;
    };
    const Check checks[] = {
        {250, false, 100, 200, true, true},      {700, false, 140, 210, false, false},
        {990, false, 198, 224.5f, false, false}, {1100, true, 220, 230, false, false},
        {1750, true, 100, 200, false, false},    {2990, true, 100, 200, false, false},
    };
    int now = 0;
    for (const Check& c : checks) {
        // The times in the table count from the start of the scene, so only the difference is run.
        RunMs(c.ms - now);
        now = c.ms;
        auto stay = Obj("STAY"), move = Obj("MOVE"), sing = Obj("SING"), knock = Obj("KNOCK");
        ASSERT_TRUE(stay && move && sing && knock) << c.ms;
        EXPECT_EQ(stay->Visible(), c.stayShown) << c.ms;
        float x = 0, y = 0;
        move->DrawPoint(x, y);
        // One tick moves the object 1 pixel across and a quarter pixel down, so these margins
        // allow for a tick or two.
        EXPECT_NEAR(x, c.moveX, 2) << c.ms;
        EXPECT_NEAR(y, c.moveY, 1) << c.ms;
        EXPECT_EQ(sing->SoundChannel != nullptr, c.singing) << c.ms << ": a sound ends with its phase";
        EXPECT_EQ(knock->SoundChannel != nullptr, c.knocking) << c.ms << ": a cycling sound plays once";
        EXPECT_EQ(knock->SoundEffectPlayed, 1);
    }
}

TEST_F(ComicPlayer, TheScrollMovesTheOriginAfterItsWait) {
    Play("SCENENAME=A\nSCENELENGTH=5000\nSCENESCROLLANIMATION=0,100,0,300,1000,1000\n");
    // The origin stays at 0 during the wait and does not take the scroll's start of 100. Halfway
    // through the run it is 100 + 200 / 2 = 200, and afterwards it stays at 300.
    const std::pair<int, float> checks[] = {{500, 0}, {995, 0}, {1500, 200}, {2500, 300}, {4000, 300}};
    int now = 0;
    for (auto [ms, y] : checks) {
        RunMs(ms - now);
        now = ms;
        EXPECT_NEAR(ComicStripScreen->ComicStrip->CurrentStripScene->OriginY, y, 2) << ms;
    }
}

TEST_F(ComicPlayer, ABackgroundDrawsTheTopBarRightAfterItselfWhenTheTopBorderIsOff) {
    struct Case {
        const char* borders;
        const char* name;
        bool skyDark, catDark; // the bar over the sky; the cat drawn after it, in the bar
    };
    // With the top border off, a name ending in "background", in whatever case, brings the bar
    // right after that object, and the cat, drawn later, lies over it. A plain name brings no bar.
    // With the border on, the bar covers the cat as well.
    const Case cases[] = {
        {"0,1", "HILLSBackGround", true, false},
        {"0,1", "HILLS", false, false},
        {"1,1", "HILLSBACKGROUND", true, true},
    };
    for (const Case& c : cases) {
        Play(std::string("SCENENAME=A\nBORDERS=") + c.borders + "\nOBJECT=" + c.name +
             ",0,comicbackhills1,1,512,384,0-9000,0,-1,0,0,-1,-1,,-1,,0\n"
             "OBJECT=CAT,0,comiccat1,1,512,60,0-9000,0,-1,0,0,-1,-1,,-1,,0\n");
        RunMs(200);
        const plat::Pixmap frame = plat::GrabScreen();
        EXPECT_EQ(Dark(frame, 40, 40), c.skyDark) << c.borders << " " << c.name;
        EXPECT_EQ(Dark(frame, 512, 60), c.catDark) << c.borders << " " << c.name;
    }
}

TEST_F(ComicPlayer, AFathersSecondMouthUsesHisPicturesThreeToFive) {
    // The offset is added to the object's position: 500 - 21 = 479 and 400 - 167 = 233, the point
    // looked at below.
    const TMouthEntry* m = FindMouth("DADMOUTHF2");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->pictures[0], "comicfathermouth3");
    EXPECT_EQ(m->pictures[2], "comicfathermouth5");
    EXPECT_EQ(std::make_pair(m->offsetX, m->offsetY), std::make_pair(-21, -167));
    EXPECT_FALSE(FindMouth("DADMOUTHF2 ")) << "the suffix ends the name";
    EXPECT_FALSE(FindMouth("dadmouthf2")) << "compared case-sensitively";

    Play("SCENENAME=A\nOBJECT=DADMOUTHF2,0,,1,500,400,0-9000,0,-1,0,0,-1,-1,,-1,,0\n");
    RunMs(50);
    const plat::Pixmap frame = plat::GrabScreen();
    EXPECT_FALSE(Dark(frame, 479, 233)) << "the mouth at the offset";
    EXPECT_TRUE(Dark(frame, 500, 400)) << "no picture at the object itself";
}

// The Part's bubble: a wait, an empty frame, typing with the voice-over,
// the whole text held, then gone.
TEST_F(ComicPlayer, AVoicedBubbleWaitsShowsAnEmptyFrameTypesAndHolds) {
    // The phases are 500 ms of waiting, 300 empty, 2000 typing and 3000 holding, so the bubble
    // goes at 5800 ms. The scene has no SCENELENGTH and so no timer that could end it first.
    Play("SCENENAME=A\nTALKSTART=500\n"
         "OBJECT=T,0,,1,300,200,#CP#-300-2000-3000,0,-1,0,0,-1,-1,,-1,,0,Comic 1 Bubble "
         "2,1,0,3,100,1,comic1_2.ogg\n");
    RunMs(5);
    auto t = Obj("T");
    ASSERT_TRUE(t && t->TalkBubble && t->TalkBubble->VoSound);
    TTalkBubble& b = *t->TalkBubble;
    const size_t length = TextCharacterCount(b.Text);
    // Whole from n = length + 1, n = Int(ratio x 1.25 x length).
    const float wholeMs = 2000 * float(length + 1) / (1.25f * float(length));
    struct Check {
        float ms;
        bool visible;
        int shown; // -1 none, 0 part, 1 all
        int voiced;
    };
    // The two checks around the last character stand 15 ms, or three ticks, to either side of it.
    const Check checks[] = {
        {490, false, -1, 0},
        {650, true, -1, 0},
        {805, true, -1, 1},
        {800 + wholeMs - 15, true, 0, 1},
        {800 + wholeMs + 15, true, 1, 1},
        {4500, true, 1, 1},
        {5790, true, 1, 1},
        {5900, false, 1, 1}, // no timeline: the text as it is
    };
    float now = 5;
    plat::Channel speech;
    for (const Check& c : checks) {
        // Runs whole ticks only. The next line adds what was really run, not what was asked for,
        // so the rounding does not build up over the table.
        RunMs(int(std::lround(c.ms - now)) / 5 * 5);
        now += float(int(std::lround(c.ms - now)) / 5 * 5);
        EXPECT_EQ(t->Visible(), c.visible) << c.ms;
        const std::string shown = b.ShownText();
        // Empty is tested first, which keeps the frame without text apart from a text partly
        // typed.
        const int got = shown.empty() ? -1 : shown == b.Text ? 1 : 0;
        EXPECT_EQ(got, c.shown) << c.ms;
        EXPECT_EQ(b.HasPlayedVo, c.voiced) << c.ms;
        // Remembers the channel when the voice first sounds. Later checks must find the same one,
        // which a second start would replace.
        if (c.voiced && !speech) speech = Game->SpeechChannel;
        if (c.voiced) {
            EXPECT_EQ(Game->SpeechChannel, speech) << c.ms << ": played once";
        }
    }
    EXPECT_TRUE(speech);
}

TEST_F(ComicPlayer, BubbleSizeTilesAndText) {
    // The first line is the name the script asks for; the three after it are the text.
    ComicStripText = MVGameText::FromText("[TEXT]\nThree\nOne\nTwo two\nThree three three\n", "t");
    Play("SCENENAME=A\n"
         "OBJECT=THREE,0,,1,100,200,0-9000,0,-1,0,0,-1,-1,,-1,,0,Three,1,0,3,100,1,x.ogg\n"
         "OBJECT=PLAIN,0,,1,512,400,0-9000,0,-1,0,0,-1,-1,,-1,,0,Three,1,0,3,0,2,x.ogg\n");
    RunMs(50);
    auto three = Obj("THREE"), plain = Obj("PLAIN");
    ASSERT_TRUE(three && plain);
    const TTalkBubble& b = *three->TalkBubble;
    const int tw = GameImages->bubbleTop->image->w, lh = GameImages->bubbleLeft->image->h;
    // A line is 28 high: three give 84 although the script says one. PLAIN, with a width of 0,
    // keeps its two and gets 56.
    EXPECT_EQ(b.SizeY, 84) << "three lines, whatever the script said";
    EXPECT_EQ(b.SizeX, float(Font25->StringWidth("Three three three") + 10));
    EXPECT_EQ(b.CountHorizontal, int(b.SizeX / float(tw)));
    EXPECT_EQ(b.CountVertical, 84 / lh);
    // Tiles 2 to 4 of the bottom edge are left out, which makes a gap of three.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(b.DrawsBottomTile(i), i < 2 || i > 4) << i;

    const TTalkBubble& p = *plain->TalkBubble;
    EXPECT_EQ(p.CountHorizontal, 0);
    EXPECT_EQ(p.SizeY, 56) << "a width of 0 keeps the script's height";
    // Tile-less text: white lines centred on X.
    const plat::Pixmap frame = plat::GrabScreen();
    // The bounds start crossed, so a frame without white text leaves right below left and fails
    // the check that follows.
    int left = 1024, right = -1;
    for (int y = 400; y < 475; ++y)
        for (int x = 300; x < 724; ++x) {
            const uint8_t* c = frame.At(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, 512, 3);
    EXPECT_NEAR(right - left, Font25->StringWidth("Three three three"), 4);
}

TEST_F(ComicPlayer, TypingCountsCharactersNotBytes) {
    auto owner = std::make_shared<TStripSceneObject>();
    owner->ObjectAnimation = TAnimation::Create(0);
    owner->ObjectAnimation->AddPhase(0);
    owner->ObjectAnimation->AddPhase(1000);
    owner->ObjectAnimation->AddPhase(1000);
    owner->ObjectAnimation->Start();
    owner->ObjectAnimation->CurrentPhase = 2;
    TTalkBubble b;
    // The accented letter takes two bytes, so the text has four characters in five bytes. The
    // literal is split because "bc" would otherwise be read as more digits of the \xA9 escape.
    b.Text = "a\xC3\xA9"
             "bc";
    b.VoFile = "x.ogg";
    b.StripSceneObject = owner;
    struct Case {
        int phase;
        float ratio;
        std::string shown;
    };
    // Of four characters, Int(ratio x 5) - 1 are shown: 0.45 gives 2 - 1 = 1 and 0.65 gives 3 - 1
    // = 2. At 0.99 the last is still missing and comes only with the next phase.
    const Case cases[] = {{2, 0.3f, ""},
                          {2, 0.45f, "a"},
                          {2, 0.65f, "a\xC3\xA9"},
                          {2, 0.99f,
                           "a\xC3\xA9"
                           "b"},
                          {3, 0.0f,
                           "a\xC3\xA9"
                           "bc"},
                          {1, 0.5f, ""}};
    for (const Case& c : cases) {
        owner->ObjectAnimation->CurrentPhase = c.phase;
        // The counter runs down, so a ratio of 0.3 done means that 0.7 of the phase is left.
        owner->ObjectAnimation->Counter = owner->ObjectAnimation->Length[size_t(c.phase)] * (1 - c.ratio);
        EXPECT_EQ(b.ShownText(), c.shown) << c.phase << " " << c.ratio;
    }
}

} // namespace
