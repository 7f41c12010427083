// The saved-game fuzz target run over its own seeds, as libFuzzer starts it:
// each whole saved game must carry the run as far as the lesson's and the
// hints' readers, or the fuzzing never reaches them.
#include "golden_compare.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"
#include "platform/files.h"
#include "support/saved_game_sections.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Seed(const std::string& name) {
    const auto bytes =
        plat::ReadFileBytes(golden::SourceDir() + "/tests/fuzz/corpus/gameplay_load_fuzz/" + name);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

void RunTarget(const std::vector<uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

TEST(SavedGameFuzzSeeds, EverySeedReachesTheLessonAndTheHints) {
    const std::string folder = golden::SourceDir() + "/tests/fuzz/corpus/gameplay_load_fuzz";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = Seed(entry.path().filename().string());
        ASSERT_FALSE(bytes.empty());
        // A hint flag set in the file shows that its reader took the section.
        const size_t hints = saved_game::Find(bytes, saved_game::kMessagesMarker) + 4;
        ASSERT_LE(hints + 39 * 4, bytes.size());
        const int32_t one = 1;
        std::memcpy(bytes.data() + hints + 4 * 20, &one, 4);
        RunTarget(bytes);
        ASSERT_TRUE(Tutorial && LevelMessages);
        EXPECT_EQ(LevelMessages->HasShownIngameMessage[20], 1);
        LevelMessages->HasShownIngameMessage.fill(0);
        ++seeds;
    }
    EXPECT_GE(seeds, 2);
}

TEST(SavedGameFuzzSeeds, TheMidLessonSeedBringsBackMessageTwelve) {
    RunTarget(Seed("mid_lesson"));
    ASSERT_TRUE(Tutorial);
    EXPECT_EQ(Tutorial->CurrentMessageIndex, 12);
}

} // namespace
