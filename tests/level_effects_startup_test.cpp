// A damaged effects library ends start-up through the top-level handler.
#include "core/level_effects.h"
#include "framework/game.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(EffectsAtStartUp, TheGameStartsWithAllSixEffects) {
    GameHarness h;
    ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
    // The pointer is tested first, because Empty() can't be asked of an effect that was not
    // loaded.
    for (const auto* effect :
         {&EffectFly, &EffectEnd, &EffectStar, &EffectTrophy, &EffectCombo, &EffectHarvest})
        EXPECT_TRUE(*effect && !(*effect)->Empty());
    h.Stop();
}

TEST(EffectsAtStartUp, ADamagedOrMissingLibraryIsReportedAndLogged) {
    for (const bool missing : {false, true}) {
        // The process id keeps runs side by side apart. Both passes use this same path, so it is
        // cleared before each one.
        const fs::path data = fs::temp_directory_path() / ("zf-badeffects-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data / "data" / "resources");
        fs::copy_file(BuildDir() + "/data/default.ini", data / "data" / "default.ini");
        fs::copy_file(BuildDir() + "/data/resources/data.pak", data / "data" / "resources" / "data.pak");
        // The text opens with the signature of a zip entry, so it is what follows that is damaged.
        // The other two files are real copies, which leaves effects.eff as the one difference.
        if (!missing) std::ofstream(data / "data" / "resources" / "effects.eff") << "PK\x03\x04 not really";
        GameHarness h;
        // Set before Start, which has to look for its data there.
        TGame::DataPrefixOverride = data.string() + "/";
        EXPECT_FALSE(h.Start());
        // back() on an empty list is undefined, so the test stops here first.
        ASSERT_FALSE(h.Messages.empty()) << missing;
        EXPECT_NE(h.Messages.back().find("Error loading effects file!"), std::string::npos)
            << h.Messages.back();
        std::ifstream log(h.SharedFolder() + "ErrorLog.txt");
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find("Error loading effects file!"), std::string::npos) << missing;
        fs::remove_all(data);
    }
}
