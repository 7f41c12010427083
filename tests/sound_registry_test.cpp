/*
 * Pins the contents of the sound and music tables, so that a change to either shows up as a
 * failing test. The sound tests each fetch the table anew and look at it differently: the places
 * of flagged rows, a sample of full rows by index, and naming rules that hold for each row. No
 * state passes between the tests, so they may run in any order. Adding, dropping or moving a sound
 * can shift the counts and positions expected here.
 */
#include "core/sound_registry.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(SoundRegistry, SixtySoundsWithThreeBarMovesAndFourLoops) {
    const auto sounds = AllSounds();
    ASSERT_EQ(sounds.size(), 60u);
    std::vector<size_t> barAfter;
    std::vector<std::string_view> loops;
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Counts from 1, so a value is the number of sounds up to and including the flagged row:
        // field.ogg at index 12 gives 13.
        if (sounds[i].moveBarAfter) barAfter.push_back(i + 1);
        if (sounds[i].loop) loops.push_back(sounds[i].file);
    }
    EXPECT_EQ(barAfter, (std::vector<size_t>{13, 38, 60}));
    EXPECT_EQ(barAfter.size(), size_t(LOAD_SOUNDS_BAR_MOVES));
    EXPECT_EQ(loops, (std::vector<std::string_view>{"statsscreen", "bonuscrowd.ogg", "comicfight1.ogg",
                                                    "comicnature1.ogg"}));
}

TEST(SoundRegistry, RowsInLoadingOrder) {
    struct Row {
        size_t index;
        std::string_view file, diskFile, bankName;
        bool loop;
    } rows[] = {
        {0, "buttonclick", "buttonclick.wav", "BUTTONCLICK", false},
        {1, "buttonmo", "buttonmo.wav", "BUTTONMO", false},
        {3, "statsscreen", "statsscreen.wav", "STATSSCREEN", true},
        {12, "field.ogg", "field.ogg", "FIELD", false},
        {16, "timer", "timer.wav", "TIMER", false},
        {29, "PeckedByChicken.ogg", "PeckedByChicken.ogg", "PECKEDBYCHICKEN", false},
        {34, "pemmyreveal.ogg", "pemmyreveal.ogg", "PEMMYREVEAL", false},
        {38, "bonuscrowd.ogg", "bonuscrowd.ogg", "BONUSCROWD", true},
        {59, "objPeacockWater.ogg", "objPeacockWater.ogg", "OBJPEACOCKWATER", false},
    };
    const auto sounds = AllSounds();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const TSoundFileEntry& s = sounds[r.index];
        EXPECT_EQ(s.file, r.file);
        EXPECT_EQ(s.diskFile, r.diskFile);
        EXPECT_EQ(s.bankName, r.bankName);
        EXPECT_EQ(s.loop, r.loop);
    }
}

// Every row must agree with the bank's own rules: ".wav" when the name has no
// extension, and the key is the name without extension in capitals, unique.
TEST(SoundRegistry, DiskNamesAndKeysFollowTheBankRules) {
    std::set<std::string> keys;
    int wavs = 0;
    for (const TSoundFileEntry& s : AllSounds()) {
        SCOPED_TRACE(s.file);
        const std::string file(s.file);
        // No dot means the whole name is the stem: timer gives timer.wav and TIMER, while
        // field.ogg keeps its name and gives FIELD.
        const size_t dot = file.rfind('.');
        const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
        EXPECT_EQ(s.diskFile, dot == std::string::npos ? file + ".wav" : file);
        if (dot == std::string::npos) {
            ++wavs;
        } else {
            EXPECT_EQ(file.substr(dot), ".ogg");
        }
        std::string upper = stem;
        // toupper is undefined for negative values other than EOF, so characters go through
        // unsigned char.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(s.bankName, upper);
        // Names that differ only in case or extension meet here: timer and Timer.ogg would both
        // give TIMER.
        EXPECT_TRUE(keys.insert(upper).second) << "duplicate key";
    }
    EXPECT_EQ(wavs, 6);
}

TEST(SoundRegistry, NineMusicFiles) {
    const auto music = AllMusicFiles();
    EXPECT_EQ(
        std::vector<std::string_view>(music.begin(), music.end()),
        (std::vector<std::string_view>{"music1.ogg", "music2.ogg", "music3.ogg", "music4.ogg", "music5.ogg",
                                       "title.ogg", "screens.ogg", "comic.ogg", "bonus.ogg"}));
}

} // namespace
