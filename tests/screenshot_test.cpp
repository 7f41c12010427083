/*
 * These tests cover the path a screenshot takes: a file name built from a local time, a pictures
 * folder looked up from the environment and user-dirs.dirs, then the last shown frame written
 * there as a JPEG. The name and folder rules are tried alone first, and the fixture then starts
 * the game to follow CaptureScreenshot through its sound, dialogs and pointer. Environment
 * variables and the working folder belong to the whole process, so each test points them at
 * temporary folders and puts them back before deleting those. The clock is set by hand, which
 * makes the expected name predictable.
 */
#include "core/game_globals.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "level_ui/screenshot.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"
#include "support/write_failures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or unsets it for nullopt) for one scope.
class EnvVar {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv
    // returned may no longer hold once the variable is changed.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The callers here pass string
    // literals.
    const char* name_;
    // Stays empty when the variable was not set at all, so the destructor unsets it again instead
    // of leaving an empty value behind.
    std::optional<std::string> old_;
};

std::string TempFolder(const std::string& tag) {
    // The process id keeps test programs running side by side out of each other's folders, and
    // remove_all clears what a stopped run with the same id may have left.
    const std::string path =
        (fs::temp_directory_path() / ("zf-shot-" + tag + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Mean difference per colour channel of two pictures of one size.
double MeanDifference(const plat::Pixmap& a, const plat::Pixmap& b) {
    double sum = 0;
    // Every fourth byte is alpha and is skipped. The int casts keep a difference such as 10 - 200
    // negative until abs. Both pictures must have the same size, since b is read with a's indices.
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    // Three of every four bytes were counted: a 1024 x 768 picture has 3,145,728 bytes, so the sum
    // is divided by 2,359,296.
    return sum / double(a.rgba.size() / 4 * 3);
}

TEST(ScreenshotName, TwoDigitFieldsAndTheTwentyFourHourClock) {
    struct Case {
        plat::LocalDateTime when;
        const char* name;
    };
    const Case cases[] = {
        {{2027, 1, 1, 9, 5, 7}, "Zindle Farm - 2027-01-01 090507 screenshot.jpg"},
        {{2026, 12, 31, 23, 59, 59}, "Zindle Farm - 2026-12-31 235959 screenshot.jpg"},
        {{2030, 6, 15, 0, 0, 0}, "Zindle Farm - 2030-06-15 000000 screenshot.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotFileName(c.when), c.name);
}

TEST(ScreenshotFolder, ReadsUserDirsWithoutRunningAnything) {
    const std::string home = TempFolder("home");
    const std::string elsewhere = TempFolder("config");
    const std::string absolute = TempFolder("absolute");
    const std::string work = TempFolder("work");
    const EnvVar homeVar("HOME", home);
    const EnvVar pictures("XDG_PICTURES_DIR", std::nullopt);
    const std::string cwd = fs::current_path().string();
    // The command in the fourth case would create "x" in the working folder if it ran, so the
    // working folder is an empty one that can be checked.
    fs::current_path(work);

    struct Case {
        const char* what;
        std::optional<std::string> userDirs; // ~/.config/user-dirs.dirs
        std::optional<std::string> configHome;
        std::optional<std::string> configHomeUserDirs;
        std::string expected; // the pictures folder
    };
    const Case cases[] = {
        {"$HOME expanded", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, {}, home + "/Bilder/"},
        {"an absolute path", "XDG_PICTURES_DIR=\"" + absolute + "\"\n", {}, {}, absolute + "/"},
        {"a commented line", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, {}, home + "/Pictures/"},
        {"a command is not run", "XDG_PICTURES_DIR=\"$(touch x)\"\n", {}, {}, home + "/Pictures/"},
        {"no file", std::nullopt, {}, {}, home + "/Pictures/"},
        {"$XDG_CONFIG_HOME holds the file", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", elsewhere,
         "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", home + "/Fotos/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both possible places of the file are emptied, so a case without a file does not read the
        // one written for the case before it.
        fs::remove_all(home + "/.config");
        fs::remove_all(elsewhere + "/user-dirs.dirs");
        if (c.userDirs) WriteText(home + "/.config/user-dirs.dirs", *c.userDirs);
        if (c.configHomeUserDirs) WriteText(elsewhere + "/user-dirs.dirs", *c.configHomeUserDirs);
        const EnvVar config("XDG_CONFIG_HOME", c.configHome);
        // The first lookup must find the folder missing and the second must find it present, so it
        // is removed here whatever the last case left.
        fs::remove_all(c.expected);
        EXPECT_EQ(ScreenshotFolder(), "") << "a folder that does not exist is none: the working folder";
        fs::create_directories(c.expected);
        EXPECT_EQ(ScreenshotFolder(), c.expected);
        for (const std::string& folder : {work, home, elsewhere})
            EXPECT_FALSE(fs::exists(folder + "/x")) << folder;
        fs::remove_all(c.expected);
    }
    // The working folder has to be left before the loop below deletes it.
    fs::current_path(cwd);
    for (const std::string& f : {home, elsewhere, absolute, work})
        fs::remove_all(f);
}

TEST(ScreenshotGrab, TheLastFrameDrawnOutlivesTheFlipAndNoFrameWritesNothing) {
    const std::string home = TempFolder("grab");
    const EnvVar homeVar("HOME", home);
    const EnvVar config("XDG_CONFIG_HOME", std::nullopt);
    const EnvVar pictures("XDG_PICTURES_DIR", std::nullopt);
    fs::create_directories(home + "/Pictures");
    ASSERT_TRUE(plat::Graphics({}));
    plat::SetClsColor(200, 40, 10);
    plat::Cls();
    plat::SetColor(0, 0, 255);
    plat::DrawRect(100, 100, 50, 50);
    plat::Flip();
    // A logic tick between two frames grabs the one last shown.
    const plat::Pixmap shot = plat::GrabScreen();
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The rectangle covers 100 to 149 in both directions, so (10, 10) shows the clear colour's red
    // of 200 and (120, 120) the rectangle's blue.
    EXPECT_EQ(shot.At(10, 10)[0], 200);
    EXPECT_EQ(shot.At(120, 120)[2], 255);
    plat::EndGraphics();

    std::string path;
    EXPECT_FALSE(SaveScreenshot(path)) << "without a frame";
    EXPECT_TRUE(plat::ListFolder(home + "/Pictures").empty());
    fs::remove_all(home);
}

class ScreenshotInGame : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home + "/Pictures");
        ASSERT_TRUE(h.Start());
        h.Ticks(3); // the title screen
        h.clock.localTime = plat::LocalDateTime{2027, 1, 1, 9, 5, 7};
        // "screenshot" as a looping sound, so that it still plays when it is
        // looked for, with or without a sound device.
        const auto ogg = plat::ReadFileBytes(Game->SoundPath + "screenshot.ogg");
        ASSERT_TRUE(ogg);
        // The sound is copied before its data is swapped, so the object the bank held is not
        // altered. Putting the copy under the upper-case key then replaces the bank's entry.
        auto looped = std::make_shared<TGameSound>(*SoundBank->Find("screenshot"));
        looped->sound = plat::LoadSound(*ogg, true);
        ASSERT_TRUE(looped->sound);
        SoundBank->sounds["SCREENSHOT"] = looped;
        // Both dialog hooks only record their text and return no dialog, so a test can compare the
        // messages without any window opening.
        ScreenshotDialogs().MessageDialogCreate = [this](const std::string& text) {
            messages.push_back(text);
            return nullptr;
        };
        ScreenshotDialogs().ErrorDialogCreate = [this](const std::string& text) {
            errors.push_back(text);
            return nullptr;
        };
    }
    void TearDown() override { fs::remove_all(home); }
    int PlayingChannels() const {
        int n = 0;
        for (const auto& c : Game->Channels.channels)
            n += c.Playing() ? 1 : 0;
        return n;
    }

    // Members are built in this order: the folder must exist before HOME points at it, and the
    // variables must be set before the harness. They are destroyed in reverse, so the harness goes
    // while the variables still hold.
    std::string home = TempFolder("game");
    EnvVar homeVar{"HOME", home};
    EnvVar config{"XDG_CONFIG_HOME", std::nullopt};
    EnvVar pictures{"XDG_PICTURES_DIR", std::nullopt};
    GameHarness h;
    std::vector<std::string> messages, errors;
    const std::string name = "Zindle Farm - 2027-01-01 090507 screenshot.jpg";
};

TEST_F(ScreenshotInGame, AWrittenPictureIsTheFrameAndIsAnnounced) {
    const plat::Pixmap frame = plat::GrabScreen();
    // Hiding the pointer first makes the later check mean something: visible is 1 only if the
    // capture turned it on again.
    Game->Mouse.Off();
    const int playing = PlayingChannels();
    CaptureScreenshot();
    EXPECT_EQ(Game->Mouse.visible, 1) << "the pointer comes back";
    EXPECT_EQ(PlayingChannels(), playing + 1) << "\"screenshot\" plays";
    EXPECT_EQ(messages, std::vector<std::string>{GameText->FindString("Saved Screenshot Windows")});
    EXPECT_TRUE(errors.empty());

    const std::string path = home + "/Pictures/" + name;
    const auto picture = plat::LoadPixmapFile(path);
    ASSERT_TRUE(picture) << path;
    ASSERT_EQ(picture->width, 1024);
    ASSERT_EQ(picture->height, 768);
    // JPEG loses detail, so the pixels cannot be compared for equality. A mean difference below 3
    // out of 255 still tells this frame from a different picture.
    EXPECT_LT(MeanDifference(*picture, frame), 3.0);
    const auto bytes = plat::ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->size() > 3 && (*bytes)[0] == 0xFF && (*bytes)[1] == 0xD8) << "a JPEG";

    // The same second again replaces the picture.
    std::string again;
    EXPECT_TRUE(SaveScreenshot(again));
    EXPECT_EQ(again, path);
    EXPECT_EQ(plat::ListFolder(home + "/Pictures").size(), 1u);
}

TEST_F(ScreenshotInGame, AFailedWriteIsReportedWithItsPathAndLeavesNoFile) {
    const std::string folder = home + "/Pictures/";
    for (auto kind : {FailingWrites::Open, FailingWrites::Write}) {
        SCOPED_TRACE(int(kind));
        messages.clear();
        errors.clear();
        Game->Mouse.Off();
        const int playing = PlayingChannels();
        {
            // The inner block ends the forced failure before the checks, so reading the folder
            // afterwards works normally.
            FailingWrites failing(kind);
            CaptureScreenshot();
        }
        EXPECT_TRUE(messages.empty()) << "never announced as saved";
        EXPECT_EQ(errors,
                  std::vector<std::string>{GameText->FindString("Screenshot Failed") + folder + name});
        EXPECT_EQ(Game->Mouse.visible, 1);
        EXPECT_EQ(PlayingChannels(), playing) << "no \"screenshot\" sound";
        EXPECT_TRUE(plat::ListFolder(folder).empty());
    }
}

TEST_F(ScreenshotInGame, WithoutAPicturesFolderItGoesToTheWorkingFolder) {
    const std::string work = TempFolder("cwd");
    const std::string cwd = fs::current_path().string();
    fs::current_path(work);
    fs::remove_all(home + "/Pictures");
    std::string path;
    EXPECT_TRUE(SaveScreenshot(path));
    // With no pictures folder the folder part is empty, so the path is the bare file name, which
    // resolves against the working folder.
    EXPECT_EQ(path, name);
    EXPECT_TRUE(plat::FileExists(work + "/" + name));
    fs::current_path(cwd);
    fs::remove_all(work);
}

} // namespace
