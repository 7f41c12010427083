// The comic script reader over small scripts: the grammar, the running
// position and scene length, bubbles, and the names a script gives.
#include "core/game_globals.h"
#include "core/image_db.h"
#include "framework/banks.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "frontend/comic_strip.h"
#include "frontend/comic_strip_screen.h"
#include "platform/files.h"
#include "platform/system.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A 16-bit mono WAV of n silent samples.
std::vector<uint8_t> SilentWav(int n) {
    // Appends the lowest bytes of v, low byte first, whatever the machine's own order. 22050 in
    // four bytes becomes 22 56 00 00 in hex.
    auto le = [](std::vector<uint8_t>& b, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 100 samples it is 236.
    le(b, 36 + 2 * n, 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(uint8_t(c));
    // Uncompressed, one channel, 22050 samples a second; at 2 bytes each that is 44100 bytes a
    // second.
    le(b, 16, 4), le(b, 1, 2), le(b, 1, 2), le(b, 22050, 4), le(b, 44100, 4), le(b, 2, 2), le(b, 16, 2);
    for (char c : std::string("data"))
        b.push_back(uint8_t(c));
    le(b, 2 * n, 4);
    b.resize(b.size() + size_t(2 * n), 0);
    return b;
}

// Reads scripts without a running game. SetUp fills the globals in which the reader looks up
// pictures, sounds, speech files and texts, each with just enough to find one entry; TearDown
// empties them again, as they outlive the test.
class ComicScript : public ::testing::Test {
protected:
    TGame game;
    TSoundBank bank;
    // The process id keeps test runs going on at the same time apart. The slash at the end is
    // needed because paths are made by plain joining.
    std::string folder =
        (fs::temp_directory_path() / ("zf-comic-" + std::to_string(::getpid()))).string() + "/";

    void SetUp() override {
        fs::create_directories(folder + "speech");
        ASSERT_TRUE(plat::WriteFileAtomic(folder + "speech/hello.wav", SilentWav(100)));
        game.SpeechPath = folder + "speech/";
        ImageDB = std::make_shared<MVImageDB>(folder);
        ImageDB->Add("tree", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
        bank.sounds["KNOCK"] = std::make_shared<TGameSound>();
        // A plain pointer to a member of the fixture, which is why TearDown sets it back to null.
        SoundBank = &bank;
        // The name "Hi" stands for a text of two lines, "Hello" and "there".
        ComicStripText = MVGameText::FromText("[TEXT]\nHi\nHello\nthere\n", "comicstrip.txt");
    }
    void TearDown() override {
        ImageDB.reset();
        SoundBank = nullptr;
        ComicStripText.reset();
        // Only the test of the missing script sets this; resetting it after each test does no harm
        // to the others.
        PakFiles.reset();
        fs::remove_all(folder);
    }

    TComicStrip Read(const std::string& script) {
        TComicStrip strip;
        ReadComicScript(strip, script);
        return strip;
    }
    // The named object of the strip's scenes.
    static TStripSceneObjectPtr Find(const TComicStrip& strip, const std::string& name) {
        // Searches the scenes in script order, and the first object of that name wins.
        for (const auto& scene : *strip.StripScenes)
            for (const auto& o : scene->StripSceneObjects)
                if (o->Name == name) return o;
        return nullptr;
    }
    // Turns the lengths from ticks back into milliseconds. The result is in whole ticks, which is
    // why 333 comes back as 330. An object without an animation gives an empty list.
    static std::vector<int64_t> PhasesMs(const TStripSceneObject& o) {
        std::vector<int64_t> ms;
        if (!o.ObjectAnimation) return ms;
        for (int i = 0; i < o.ObjectAnimation->TotalPhases; ++i)
            ms.push_back(int64_t(o.ObjectAnimation->Length[size_t(i)]) * kMsPerTick);
        return ms;
    }
};

// 17 plain fields; the name, the phases and the position add vary.
std::string Obj(const std::string& name, const std::string& phases, int add = 0) {
    // The add is written even when it is 0, because an empty last field would leave 16 fields and
    // so no object.
    return "OBJECT=" + name + ",0,,1,10,20," + phases + ",0,-1,0,0,-1,-1,,-1,," + std::to_string(add) + "\n";
}
// The same with the seven bubble fields (an empty last field would be no field).
std::string Talk(const std::string& name, const std::string& phases, int add = 0,
                 const std::string& vo = "none.ogg") {
    std::string line = Obj(name, phases, add);
    // Takes off the line end, so the bubble's fields continue the same line.
    line.pop_back();
    return line + ",Hi,1,0,3,100,1," + vo + "\n";
}

TEST_F(ComicScript, RunningPositionAndSceneLengthGiveThePhases) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<int64_t> phases; // of the object "T", in ms
    };
    // #CP# stands for the running position P and #SL# for the scene length L plus 500. In the case
    // with 24 fields, A starts at 1000 + 100 = 1100 and P becomes 1100 + 300 + 2000 = 3400.
    // Without a bubble P grows by the add alone, and A's phases do not count. In the last case the
    // text splits at each minus into " 40x", " ", "20" and "abc", read as 40, 0, 20 and 0.
    const Case cases[] = {
        {"#CP# after TALKSTART and an add",
         "SCENENAME=a\nTALKSTART=2000\n" + Obj("T", "#CP#-100", 500),
         {2500, 100}},
        {"#SL# is the scene length and 500",
         "SCENENAME=a\nSCENELENGTH=8000\n" + Obj("T", "0-#SL#"),
         {0, 8500}},
        {"17 fields: no bubble, P keeps its add",
         "SCENENAME=a\nTALKSTART=1000\n" + Obj("A", "50-50", 200) + Obj("T", "#CP#"),
         {1200}},
        {"23 fields are still no bubble",
         "SCENENAME=a\nTALKSTART=1000\nOBJECT=A,0,,1,0,0,50,0,-1,0,0,-1,-1,,-1,,200,Hi,1,0,3,100\n" +
             Obj("T", "#CP#"),
         {1200}},
        {"24 fields: P is the bubble's whole timeline",
         "SCENENAME=a\nTALKSTART=1000\n" + Talk("A", "#CP#-300-2000", 100) + Obj("T", "#CP#"),
         {3400}},
        {"333 ms counts as 330 in the total", "SCENENAME=a\n" + Talk("A", "333") + Obj("T", "#CP#"), {330}},
        {"neither P nor L is reset by a new scene",
         "SCENENAME=a\nSCENELENGTH=700\nTALKSTART=900\nSCENENAME=b\n" + Obj("T", "#CP#-#SL#"),
         {900, 1200}},
        {"sums stop at the int range",
         "SCENENAME=a\nTALKSTART=2147483000\n" + Obj("T", "#CP#", 5000),
         {int64_t(MsToTicks(float(INT_MAX))) * kMsPerTick}},
        {"lenient numbers; a minus splits", "SCENENAME=a\n" + Obj("T", " 40x- -20-abc"), {40, 0, 20, 0}},
    };
    for (const Case& c : cases) {
        TComicStrip strip = Read(c.script);
        auto t = Find(strip, "T");
        // Stops the test here, since the next line follows the pointer.
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(PhasesMs(*t), c.phases) << c.what;
    }
}

TEST_F(ComicScript, LinesAreReadByTheirKeyAndFieldCount) {
    struct Case {
        const char* what;
        std::string script;
        size_t scenes, objects; // objects of the last scene
        int top, bottom;        // its borders
        bool scroll;
    };
    // A new scene starts with both borders on, so a result of 1, 1 means that the BORDERS line was
    // passed over. "BORDERS=0," has one field, not two, and an object whose last field is empty
    // falls one short in the same way.
    const Case cases[] = {
        {"lower-case keys", "scenename=a\nborders=0,1\nobject=T,0,,1,0,0,1,0,-1,0,0,-1,-1,,-1,,0\n", 1, 1, 0,
         1, false},
        {"no '=', unknown keys and 'a==b' are skipped", "SCENENAME=a\nBORDERS 0,0\nCOLOR=1,2\nBORDERS==0,0\n",
         1, 0, 1, 1, false},
        {"a trailing comma adds no field",
         "SCENENAME=a\nBORDERS=0,\nOBJECT=T,0,,1,0,0,1,0,-1,0,0,-1,-1,,-1,,\n", 1, 0, 1, 1, false},
        {"five scroll fields are too few", "SCENENAME=a\nSCENESCROLLANIMATION=0,0,10,10,100\n", 1, 0, 1, 1,
         false},
        {"six scroll fields make a scroll", "SCENENAME=a\nSCENESCROLLANIMATION=0,0,10,10,100,200\n", 1, 0, 1,
         1, true},
        {"CR LF line ends", "SCENENAME=a\r\nBORDERS=1,0\r\n" + Obj("T", "1"), 1, 1, 1, 0, false},
        {"lines before the first scene have none",
         Obj("T", "1") + "BORDERS=0,0\nSCENELENGTH=10\nSCENESCROLLANIMATION=0,0,1,1,1,1\nSCENENAME=a\n", 1, 0,
         1, 1, false},
        {"no scene at all", "TALKSTART=5\n" + Obj("T", "1"), 0, 0, 1, 1, false},
        {"scenes in script order", "SCENENAME=a\nSCENENAME=b\n" + Obj("T", "1") + Obj("U", "1"), 2, 2, 1, 1,
         false},
    };
    for (const Case& c : cases) {
        TComicStrip strip = Read(c.script);
        ASSERT_EQ(strip.StripScenes->size(), c.scenes) << c.what;
        // There is no last scene to look at, and back() on an empty list is undefined.
        if (c.scenes == 0) continue;
        const TStripScene& last = *strip.StripScenes->back();
        EXPECT_EQ(last.StripSceneObjects.size(), c.objects) << c.what;
        EXPECT_EQ(last.ShowTopBorder, c.top) << c.what;
        EXPECT_EQ(last.ShowBottomBorder, c.bottom) << c.what;
        EXPECT_EQ(last.ScrollAnimation != nullptr, c.scroll) << c.what;
        EXPECT_FALSE(last.SceneAnimation) << c.what << ": a scene length before the scene";
    }
}

TEST_F(ComicScript, OnlyABareFileNameOfTheSpeechFolderIsAVoiceOver) {
    struct Case {
        std::string file;
        bool voiced;
    };
    // Several of the refused names would lead to the file that SetUp wrote, so they fail for their
    // form and not because the file is absent. The upper-case name finds the same file as the
    // lower-case one.
    const Case cases[] = {
        {"hello.wav", true},
        {"HELLO.WAV", true},
        {"../speech/hello.wav", false},
        {folder + "speech/hello.wav", false},
        {"speech\\hello.wav", false},
        {"c:hello.wav", false},
        {"hel\tlo.wav", false},
        {"missing.ogg", false},
    };
    for (const Case& c : cases) {
        TComicStrip strip = Read("SCENENAME=a\n" + Talk("T", "0-10-10", 0, c.file));
        auto t = Find(strip, "T");
        ASSERT_TRUE(t && t->TalkBubble) << c.file;
        EXPECT_EQ(t->TalkBubble->VoSound != nullptr, c.voiced) << c.file;
        // The name is kept exactly as written even when no sound was found for it.
        EXPECT_EQ(t->TalkBubble->VoFile, c.file) << "a silent bubble still types";
        // The lines of a text are joined with CR LF, although the text above was given with LF
        // alone.
        EXPECT_EQ(t->TalkBubble->Text, "Hello\r\nthere");
    }
}

TEST_F(ComicScript, PicturesSoundsAndAnimationsByName) {
    // A fills all 17 fields with values that differ from B's, and writes picture and sound in
    // another case than they were stored in. B names a picture and a frame animation that do not
    // exist.
    TComicStrip strip =
        Read("SCENENAME=a\nOBJECT=A,7,TREE,0.5,1,2,1,1,2,30,40,3,4,animbirdflying.png,1,knock,0\n"
             "OBJECT=B,0,nothing,1,0,0,1,0,-1,0,0,-1,-1,ANIMHORSE.PNG,-1,,0\n");
    auto a = Find(strip, "A"), b = Find(strip, "B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Image) << "pictures are found without regard to case";
    EXPECT_EQ(a->ObjectType, 7);
    EXPECT_FLOAT_EQ(a->ImageScale, 0.5f);
    EXPECT_EQ(a->ObjectAnimation->Cycle, 1);
    EXPECT_EQ(std::make_tuple(a->MovePhase, a->MoveToX, a->MoveToY, a->FadeInPhase, a->FadeOutPhase),
              std::make_tuple(2, 30.0f, 40.0f, 3, 4));
    EXPECT_EQ(a->SoundEffect, bank.sounds["KNOCK"]);
    EXPECT_EQ(a->SoundPhase, 1);
    EXPECT_FALSE(a->TalkBubble);
    EXPECT_FALSE(b->Image) << "an unknown picture is none";
    EXPECT_FALSE(b->ImageAnimation) << "an unknown frame animation is none";

    // Unlike a picture, a sound that is not in the bank stops the reading, and the message must
    // carry its name. ADD_FAILURE is reached only if Read returns.
    try {
        Read("SCENENAME=a\nOBJECT=A,0,,1,0,0,1,0,-1,0,0,-1,-1,,1,thunder,0\n");
        ADD_FAILURE() << "an unknown sound is fatal";
    } catch (const TFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("thunder"), std::string::npos) << e.what();
    }
}

TEST_F(ComicScript, AMissingScriptIsFatal) {
    // The file manager is given the test's own folder, which holds no packs and no scripts.
    PakFiles = TPakFileManager::Create(folder, ".pak");
    ResourcesPath = folder;
    TComicStripScreen screen;
    try {
        screen.LoadComicStrip(3);
        ADD_FAILURE() << "a missing script is fatal";
    } catch (const TFatalError& e) {
        // Strip 3 is looked for as "comic3.dat" right behind ResourcesPath. The whole message is
        // compared, so the path must appear in it unchanged.
        EXPECT_EQ(std::string(e.what()), "Could not read file '" + folder + "comic3.dat'");
    }
}

} // namespace
