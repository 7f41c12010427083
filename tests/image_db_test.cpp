// The image database over a small folder of pictures written by the test:
// finding entries by name, loading on first draw, releasing and reloading,
// and which frame an animation over one or more strips draws.
#include "core/image_db.h"
#include "framework/fatal_error.h"
#include "framework/logic_time.h"
#include "platform/graphics.h"
#include "platform/system.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 8; // frames are kFrame x kFrame
// Small enough to grab quickly; its centre is (32, 24), where most tests draw.
constexpr int kScreenW = 64, kScreenH = 48;

struct Rgb {
    int r, g, b;
    // EXPECT_EQ needs this to compare whole colours in one check.
    bool operator==(const Rgb&) const = default;
};

// Frame f of strip s is one flat colour, so a pixel tells which was drawn.
Rgb FrameColour(int strip, int frame) {
    // Frame 5 of strip 1 is {70, 100, 200}. The highest frame used, 19, gives a red of 210, so
    // every value fits in a byte, and the blue of 200 keeps each frame different from the black
    // background.
    return {20 + frame * 10, strip * 100, 200};
}

// Lays the frames side by side in one row, fully opaque, so that blending cannot change the colour
// read back.
plat::Pixmap Strip(int strip, int frames) {
    plat::Pixmap p(kFrame * frames, kFrame);
    for (int f = 0; f < frames; ++f) {
        const Rgb c = FrameColour(strip, f);
        for (int y = 0; y < kFrame; ++y)
            for (int x = f * kFrame; x < (f + 1) * kFrame; ++x) {
                uint8_t* px = p.At(x, y);
                px[0] = uint8_t(c.r), px[1] = uint8_t(c.g), px[2] = uint8_t(c.b), px[3] = 255;
            }
    }
    return p;
}

Rgb PixelAt(const plat::Pixmap& shot, int x, int y) {
    const uint8_t* c = shot.At(x, y);
    return {c[0], c[1], c[2]};
}

// Has to match the clear colour in DrawAndGrab, as the tests take this value to mean that nothing
// was drawn.
constexpr Rgb kBackground{0, 0, 0};

// Gives each test a folder of its own pictures, an open screen and the global ImageDB reading from
// that folder.
class ImageDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("zf-imagedb-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_TRUE(plat::SavePng(Strip(0, 1), Path("textbox.png")));
        ASSERT_TRUE(plat::SavePng(Strip(1, 1), Path("objPieMaker.png")));
        // JPEG changes colours slightly, so the tests check the size of this picture and not its
        // pixels.
        ASSERT_TRUE(plat::SaveJpeg(Strip(0, 1), Path("titlesky.jpg"), 95));
        // The strips hold 20 and 16 frames. Numbered as one row, 0 to 19 lie in the first and 20
        // to 35 in the second.
        ASSERT_TRUE(plat::SavePng(Strip(0, 20), Path("catanimmeow1.png")));
        ASSERT_TRUE(plat::SavePng(Strip(1, 16), Path("catanimmeow2.png")));
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        plat::SetNotifyHook([this](const std::string& text, bool) { messages.push_back(text); });
        plat::GraphicsOptions options;
        options.width = kScreenW;
        options.height = kScreenH;
        ASSERT_TRUE(plat::Graphics(options));
        // The folder is passed with a closing slash, and LoadPath has to give the same text as
        // Path does for a file name.
        ImageDB = std::make_shared<MVImageDB>(folder_.string() + "/");
        ImageDB->Init();
        LogicDelta = 1;
    }
    void TearDown() override {
        // The database and its pictures are released while the graphics are still open, then the
        // screen is closed.
        ImageDB.reset();
        plat::EndGraphics();
        plat::SetNotifyHook(nullptr);
        fs::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    static plat::Pixmap DrawAndGrab(const std::function<void()>& draw) {
        // Drawing settings left by an earlier draw would otherwise change the colours or the place
        // of this one.
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        draw();
        return plat::GrabScreen();
    }
    // The colour at the screen's centre after drawing the animation there.
    static Rgb AnimationPixel(MVAnimation& anim) {
        return PixelAt(DrawAndGrab([&] { anim.Draw(32, 24); }), 32, 24);
    }

    fs::path folder_;
    std::vector<std::string> messages;
};

// Add stores the name as given, and a look-up compares it whole. A picture registered as textbox
// is therefore not found as textbox.png, nor a strip registered with its extension without it. Of
// two entries with one name the earlier is returned, though both are counted.
TEST_F(ImageDbTest, FindImageComparesWholeNamesWithoutLetterCaseAndTheFirstRegistrationWins) {
    const auto textbox = ImageDB->Add("textbox", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    const auto strip = ImageDB->Add("catanimmeow1.png", -1, 1, IMAGE_TYPE_STRIP, kFrame, kFrame, 20);
    const auto firstPie = ImageDB->Add("objPieMaker", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    const auto secondPie = ImageDB->Add("objPieMaker", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    ASSERT_NE(firstPie, secondPie);
    EXPECT_EQ(ImageDB->currNumImages, 4);
    const struct {
        const char* name;
        MVImagePtr found;
    } cases[] = {
        {"textbox", textbox},      {"TEXTBOX", textbox},        {"TextBox", textbox},
        {"textbox.png", nullptr},  {"catanimmeow1.png", strip}, {"CATANIMMEOW1.PNG", strip},
        {"catanimmeow1", nullptr}, {"objpiemaker", firstPie},   {"", nullptr},
        {"textbox ", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageDB->FindImage(c.name), c.found) << '"' << c.name << '"';
}

TEST_F(ImageDbTest, ALookUpBeforeTheDatabaseExistsFindsNothing) {
    ImageDB.reset();
    EXPECT_EQ(FindImage("textbox"), nullptr);
    // Constructed without Init: a look-up in this state also has to return nothing.
    MVImageDB uninitialised("");
    EXPECT_EQ(uninitialised.FindImage("textbox"), nullptr);
}

TEST_F(ImageDbTest, ALoadTakesTheNamesExtensionOrTheDefaultOne) {
    const struct {
        const char* name;
        const char* file;
        const char* ext;
    } cases[] = {
        {"textbox", "textbox.png", ".png"},
        {"titlesky.jpg", "titlesky.jpg", ".jpg"},
        {"TEXTBOX", "TEXTBOX.png", ".png"}, // the file is found without regard to case
    };
    for (const auto& c : cases) {
        auto entry = ImageDB->AddAndLoad(c.name, -1, 1);
        // The path keeps the letter case of the name, even where the file on disk is spelled
        // differently. The extension is added when the name has none.
        EXPECT_EQ(ImageDB->LoadPath(*entry), Path(c.file)) << c.name;
        EXPECT_EQ(entry->fileExt, c.ext) << c.name;
        ASSERT_TRUE(entry->Loaded()) << c.name;
        EXPECT_EQ(entry->image->w, kFrame) << c.name;
    }
}

TEST_F(ImageDbTest, ALazyEntryLoadsOnItsFirstDrawAndAgainAfterARelease) {
    auto entry = ImageDB->Add("textbox", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    EXPECT_FALSE(entry->Loaded());
    // The extension is settled by the load, so it is still empty after registering.
    EXPECT_EQ(entry->fileExt, "");
    const plat::Pixmap first = DrawAndGrab([&] { entry->Draw(32, 24); });
    ASSERT_TRUE(entry->Loaded());
    EXPECT_EQ(PixelAt(first, 32, 24), FrameColour(0, 0));
    // A centred picture of 8 pixels at (32, 24) covers x from 28 to 35 and y from 20 to 27. The
    // corner (28, 20) is therefore coloured, and x = 36 is the first background pixel.
    EXPECT_EQ(PixelAt(first, 32 - kFrame / 2, 24 - kFrame / 2), FrameColour(0, 0)) << "centred handle";
    EXPECT_EQ(PixelAt(first, 32 + kFrame / 2, 24), kBackground);

    // Drops the picture but keeps the entry, so the next draw loads the file again through the
    // same object.
    entry->Release();
    EXPECT_FALSE(entry->Loaded());
    const plat::Pixmap again = DrawAndGrab([&] { entry->Draw(32, 24); });
    EXPECT_TRUE(entry->Loaded());
    EXPECT_EQ(again.rgba, first.rgba) << "a reloaded picture looks the same";
}

TEST_F(ImageDbTest, DrawOffsetsAndTopLeftHandlesMoveThePicture) {
    // The last argument is 0 here for a handle at the top left, where the other tests pass 1 for a
    // centred one.
    auto entry = ImageDB->AddAndLoad("textbox", -1, 0);
    entry->modx = 10;
    entry->mody = 5;
    // Drawn at (0, 0) with offsets 10 and 5, the picture covers x from 10 to 17 and y from 5 to
    // 12.
    const plat::Pixmap shot = DrawAndGrab([&] { entry->Draw(0, 0); });
    EXPECT_EQ(PixelAt(shot, 10, 5), FrameColour(0, 0));
    EXPECT_EQ(PixelAt(shot, 9, 5), kBackground);
    EXPECT_EQ(PixelAt(shot, 10 + kFrame - 1, 5 + kFrame - 1), FrameColour(0, 0));
}

TEST_F(ImageDbTest, MissingFilesAreFatalWithTheLoadersMessages) {
    auto lazy = ImageDB->Add("nosuchpicture", -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    EXPECT_TRUE(messages.empty()) << "registering loads nothing";
    const struct {
        const char* what;
        std::function<void()> load;
        std::string message;
    } cases[] = {
        {"lazy picture drawn", [&] { lazy->Draw(0, 0); },
         "Error loading bitmap " + Path("nosuchpicture.png")},
        {"picture", [] { ImageDB->AddAndLoad("gone", -1, 1); }, "Error loading bitmap " + Path("gone.png")},
        {"strip", [] { ImageDB->AddAndLoadAnimationFile("gone.png", 8, 8, 4, -1, -1); },
         "Error loading anim bitmap " + Path("gone.png")},
        {"strip with too few frames",
         [] { ImageDB->AddAndLoadAnimationFile("catanimmeow2.png", 8, 8, 17, -1, -1); },
         "Error loading anim bitmap " + Path("catanimmeow2.png")},
    };
    for (const auto& c : cases) {
        messages.clear();
        // A failed load throws, so one table can run through all the cases. The ADD_FAILURE is
        // reached when a load returns normally.
        try {
            c.load();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const TFatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
        EXPECT_TRUE(messages.empty()) << c.what << ": the top-level handler reports it, once";
    }
}

TEST_F(ImageDbTest, AddAnimationNumbersTheFramesAndTruncatesTheLength) {
    auto strip = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    const struct {
        int count;
        float seconds;
        int lengthMs;
    } cases[] = {{4, 0.9f, 900}, {4, 0.99f, 990}, {20, 2.0f, 2000}, {1, 0.0005f, 0}};
    // The float 0.9f lies slightly under 0.9. Multiplied by 1000 as a float it rounds to 900, but
    // as a double it would be cut to 899, so the type used in the conversion matters. Half a
    // millisecond becomes 0.
    for (const auto& c : cases) {
        // An empty list asks for the frames 0 to count - 1; a list that is given is kept in its
        // own order.
        auto anim = strip->AddAnimation({}, c.count, c.seconds, 1);
        EXPECT_EQ(anim->length, c.lengthMs) << c.seconds;
        ASSERT_EQ(int(anim->frames.size()), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(anim->frames[size_t(i)], i);
        EXPECT_EQ(anim->numImages, 1);
        EXPECT_EQ(anim->admin.Cycle, 1) << "repeats by default";
    }
    auto listed = strip->AddAnimation({3, 1, 2}, 3, 1.0f, 1);
    EXPECT_EQ(listed->frames, (std::vector<int>{3, 1, 2}));
}

TEST_F(ImageDbTest, AnAnimationIsFinishedUntilStartedAndSlotsFillInOrder) {
    auto first = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    auto second = ImageDB->AddAndLoadAnimationFile("catanimmeow2.png", kFrame, kFrame, 16, -1, -1);
    // The strip that creates the animation takes the first of the two slots. AddAnimationImage
    // fills the next free one and returns 1, or returns 0 and changes nothing when all are taken.
    auto anim = first->AddAnimation({}, 36, 3.6f, 2);
    EXPECT_EQ(anim->IsFinished(), 1);
    EXPECT_EQ(AnimationPixel(*anim), kBackground) << "not started, not drawn";
    EXPECT_EQ(anim->AddAnimationImage(second), 1);
    EXPECT_EQ(anim->AddAnimationImage(first), 0) << "every slot taken";
    EXPECT_EQ(anim->images[0], first);
    EXPECT_EQ(anim->images[1], second);
    anim->admin.Start();
    EXPECT_EQ(anim->IsFinished(), 0);

    MVAnimation none;
    // With no slots even the strip passed to Init2 is not stored, so a started animation still has
    // nothing to draw.
    none.Init2({0}, 1, 100, first, 0);
    EXPECT_EQ(none.numImages, 0);
    EXPECT_EQ(none.AddAnimationImage(second), 0) << "no slots at all";
    none.admin.Start();
    EXPECT_EQ(AnimationPixel(none), kBackground);
}

// One cycle of 36 frames over a strip of 20 and one of 16 frames; the time
// into the cycle picks the listed frame (each shows for two ticks; the cases
// look midway), and the frame number the strip.
TEST_F(ImageDbTest, AnAnimationDrawsTheFrameOfTheStripThatHoldsIt) {
    auto first = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    auto second = ImageDB->AddAndLoadAnimationFile("catanimmeow2.png", kFrame, kFrame, 16, -1, -1);
    auto anim = first->AddAnimation({}, 36, 0.36f, 2); // 10 ms, two ticks, per frame
    anim->AddAnimationImage(second);
    anim->admin.Start();
    const struct {
        int ticks; // since the start of the cycle
        Rgb colour;
    } cases[] = {
        {0, FrameColour(0, 0)},  {3, FrameColour(0, 1)},   {39, FrameColour(0, 19)}, {41, FrameColour(1, 0)},
        {51, FrameColour(1, 5)}, {71, FrameColour(1, 15)}, {72, FrameColour(0, 0)}, // the cycle repeats
    };
    // Ticks add up over the cases, so the table has to stay in rising order. At tick 41 the index
    // is 41 / 2 = 20, one past the first strip, which is frame 20 - 20 = 0 of the second.
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.ticks; ++done)
            anim->Logic();
        EXPECT_EQ(AnimationPixel(*anim), c.colour) << "tick " << c.ticks;
    }
}

TEST_F(ImageDbTest, AtTheEndOfAOneShotRunTheLastListedFrameStays) {
    auto strip = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    // Three frames in 30 ms last six ticks, so the 20 ticks below go well past the end.
    auto anim = strip->AddAnimation({4, 7, 9}, 3, 0.03f, 1);
    anim->admin.Cycle = 0;
    anim->admin.LeaveActive = 1;
    anim->admin.Start();
    for (int i = 0; i < 20; ++i)
        anim->Logic();
    // At a ratio of exactly 1 a plain ratio * 3 would give index 3, one past the list. The
    // expected frame is the last entry, 9.
    ASSERT_FLOAT_EQ(anim->admin.GetRatioInv(), 1.0f);
    EXPECT_EQ(anim->CurrentFrameNumber(), 9);
    EXPECT_EQ(AnimationPixel(*anim), FrameColour(0, 9));

    // The same run without LeaveActive: once it ends the animation counts as finished and draws
    // nothing.
    anim->admin.LeaveActive = 0;
    anim->admin.Start();
    for (int i = 0; i < 20; ++i)
        anim->Logic();
    EXPECT_EQ(anim->IsFinished(), 1) << "a one-shot run without leave-active ends";
    EXPECT_EQ(AnimationPixel(*anim), kBackground);
}

// Frame lists that point nowhere draw nothing instead of reading past the
// list or the strips.
TEST_F(ImageDbTest, FramesOutsideTheListOrTheStripsDrawNothing) {
    auto first = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    auto second = ImageDB->AddAndLoadAnimationFile("catanimmeow2.png", kFrame, kFrame, 16, -1, -1);
    // Each row breaks one bound. Frame 36 is the first past 20 + 16, and frame 25 would be frame 5
    // of a second strip that was never added. Init2 does not number the frames itself, so an empty
    // list with a count of 5 stays short.
    const struct {
        const char* what;
        std::vector<int> frames;
        int numFrames;
        int slots;
        bool addSecond;
    } cases[] = {
        {"no frames", {}, 0, 1, false},
        {"frame past both strips", {36}, 1, 2, true},
        {"frame past the only strip", {20}, 1, 1, false},
        {"negative frame", {-1}, 1, 1, false},
        {"list shorter than its count", {}, 5, 1, false},
        {"second slot left empty", {25}, 1, 2, false},
    };
    for (const auto& c : cases) {
        MVAnimation anim;
        anim.Init2(c.frames, c.numFrames, 100, first, c.slots);
        if (c.addSecond) anim.AddAnimationImage(second);
        anim.admin.Start();
        EXPECT_EQ(AnimationPixel(anim), kBackground) << c.what;
    }
}

TEST_F(ImageDbTest, CloneSharesThePictureAndReloadAllKeepsOnlySinglePictures) {
    auto single = ImageDB->AddAndLoad("textbox", -1, 1);
    auto strip = ImageDB->AddAndLoadAnimationFile("catanimmeow1.png", kFrame, kFrame, 20, -1, -1);
    auto clone = ImageDB->CloneAnimation(*strip);
    EXPECT_EQ(clone->image, strip->image);
    EXPECT_EQ(ImageDB->FindImage("catanimmeow1.png"), strip) << "the clone comes later";
    // Holding the old picture keeps its address in use, so the reloaded one cannot get the same
    // address and the comparison below means something.
    const auto before = single->image;
    ImageDB->ReloadAllImages();
    EXPECT_TRUE(single->Loaded());
    EXPECT_NE(single->image, before);
    EXPECT_FALSE(strip->Loaded());

    std::vector<int> values{5, 6, 7};
    // Sets the first count values to 0 and leaves the rest. A count of 10 on three values stops at
    // the end of the list.
    MVImageDB::SetAnimation(values, 2);
    EXPECT_EQ(values, (std::vector<int>{0, 0, 7}));
    MVImageDB::SetAnimation(values, 10);
    EXPECT_EQ(values, (std::vector<int>{0, 0, 0}));
}

} // namespace
