// Pictures, fonts and sounds decoded from archive items: the built archive
// for the font, loose files written by the test for the rest.
#include "core/pak_media.h"
#include "platform/files.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PakMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs running at the same time apart. Removing
        // the folder first clears what an aborted run with the same id may have left.
        folder_ = fs::temp_directory_path() / ("zf-pakmedia-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path resources = fs::path(BuildDir()) / "data" / "resources";
        fs::copy_file(resources / "data.pak", folder_ / "data.pak");
        fs::copy_file(fs::path(BuildDir()) / "data" / "sound" / "buttonclick.wav", folder_ / "click.wav");
        fs::copy_file(fs::path(BuildDir()) / "data" / "sound" / "splash.ogg", folder_ / "splash.ogg");
        // Wide enough for four frames of 8 by 8 pixels. The value 200 goes into the alpha bytes as
        // well.
        plat::Pixmap strip(32, 8);
        for (auto& v : strip.rgba)
            v = 200;
        ASSERT_TRUE(plat::SavePng(strip, (folder_ / "strip.png").string()));
        ASSERT_TRUE(plat::WriteFileAtomic((folder_ / "notes.txt").string(), std::string("not a picture")));
        // Made last, because the folder is scanned at this point and files written later would not
        // be found.
        pak = TPakFileManager::Create(folder_.string(), ".pak");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::shared_ptr<TPakFileManager> pak;
};

TEST_F(PakMediaTest, PicturesAndStripsDecodeFromTheirItems) {
    auto image = GetImage(*pak, "STRIP.PNG");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 32);
    EXPECT_EQ(image->Frames(), 1);
    // Frame width and height, first frame and frame count: 4 * 8 uses up the 32 pixels. A fifth
    // frame would need 40, so the whole call gives null instead of a shorter strip.
    auto frames = GetAnimImage(*pak, "strip.png", 8, 8, 0, 4);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->Frames(), 4);
    EXPECT_EQ(frames->Width(), 8);
    EXPECT_EQ(GetAnimImage(*pak, "strip.png", 8, 8, 0, 5), nullptr) << "more frames than the picture holds";
    auto pixels = GetPixmap(*pak, "strip.png");
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->height, 8);
}

TEST_F(PakMediaTest, SoundsDecodeWithTheirLoopFlag) {
    for (const char* name : {"click.wav", "splash.ogg"}) {
        // Without the flag a sound plays once. Both files are tried so that the flag is checked
        // for WAV and OGG decoding alike.
        auto once = GetSound(*pak, name);
        auto looped = GetSound(*pak, name, PAK_SOUND_LOOP);
        ASSERT_NE(once, nullptr) << name;
        ASSERT_NE(looped, nullptr) << name;
        EXPECT_FALSE(plat::SoundLoops(*once)) << name;
        EXPECT_TRUE(plat::SoundLoops(*looped)) << name;
        auto sample = GetAudioSample(*pak, name);
        ASSERT_TRUE(sample.has_value()) << name;
        EXPECT_GT(sample->Frames(), 0u) << name;
    }
}

TEST_F(PakMediaTest, FontsFallBackToTheLargestSizeTheFaceTakes) {
    auto item = pak->GetItem("calibri.ttf");
    ASSERT_NE(item, nullptr);
    // Zero and negative sizes give no font, while a size that is too large is cut down and still
    // builds.
    const struct {
        int size;
        bool built;
    } cases[] = {{20, true}, {25, true}, {1, true}, {5000, true}, {0, false}, {-3, false}};
    for (const auto& c : cases) {
        auto font = GetImageFont(*item, c.size, 4);
        EXPECT_EQ(font != nullptr, c.built) << c.size;
        if (!font) continue;
        plat::SetImageFont(font);
        // Sizes past the largest the font layer takes come out at that size.
        EXPECT_GE(plat::TextHeight("A"), std::min(c.size, 1024)) << c.size;
        // The line height may exceed the size asked for, but by no more than double: 20 to 40 for
        // size 20, and 1024 to 2048 for size 5000.
        EXPECT_LE(plat::TextHeight("A"), std::min(c.size, 1024) * 2) << c.size;
    }
    plat::SetImageFont(nullptr);
    // The font keeps its own copy: the archive's bytes may go.
    auto kept = GetImageFont(*pak, "calibri.ttf", 20, 4);
    pak.reset();
    // The item has to go as well as the manager, because it would keep the bytes alive on its own
    // and the test would prove nothing.
    item.reset();
    plat::SetImageFont(kept);
    EXPECT_GT(plat::TextWidth("Zindle"), 0);
    plat::SetImageFont(nullptr);
}

TEST_F(PakMediaTest, AbsentNamesAndUndecodableBytesGiveNothing) {
    // Two ways to fail: the first name does not exist, while the second is found but holds plain
    // text. Callers get the same empty result for both and no exception.
    for (const char* name : {"nothing.png", "notes.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GetPixmap(*pak, name).has_value());
        EXPECT_EQ(GetImage(*pak, name), nullptr);
        EXPECT_EQ(GetAnimImage(*pak, name, 8, 8, 0, 1), nullptr);
        EXPECT_EQ(GetImageFont(*pak, name, 20, 4), nullptr);
        EXPECT_EQ(GetSound(*pak, name), nullptr);
        EXPECT_FALSE(GetAudioSample(*pak, name).has_value());
    }
}

} // namespace
