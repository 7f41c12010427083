// The credits name every library the game is built with and both font
// families, as scripts/install-deps installs them.
#include "tools/credits_table.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> CreditedPackages() {
    std::set<std::string> out;
    for (const credits::Line& line : credits::kLines) {
        std::istringstream in(line.packages);
        for (std::string p; in >> p;)
            out.insert(p);
    }
    return out;
}

// The packages the game itself links or ships: libraries, fonts and the voice.
std::set<std::string> GamePackages() {
    std::ifstream in(std::string(ZF_SOURCE_DIR) + "/scripts/install-deps");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::regex word(R"(\b(lib[a-z0-9]+-dev|zlib1g-dev|fonts-[a-z0-9-]+|espeak-ng)\b)");
    // Test and tool libraries are not part of the game.
    const std::set<std::string> notShipped = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev"};
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        if (!notShipped.count((*it)[1])) out.insert((*it)[1]);
    return out;
}

TEST(Credits, EveryInstalledLibraryAndFontIsCredited) {
    const std::set<std::string> installed = GamePackages();
    ASSERT_GE(installed.size(), 10u);
    const std::set<std::string> credited = CreditedPackages();
    for (const std::string& p : installed)
        EXPECT_TRUE(credited.count(p)) << p << " is installed but not credited";
    for (const std::string& p : credited)
        EXPECT_TRUE(installed.count(p)) << p << " is credited but not installed";
    std::string all;
    for (const credits::Line& line : credits::kLines)
        all += std::string(line.text) + "\n";
    for (const char* name : {"DejaVu Sans ", "DejaVu Sans Bold", "Noto Color Emoji", "SDL2", "OpenAL Soft",
                             "zlib", "libpng", "libjpeg-turbo", "FreeType", "libogg", "libvorbis", "minizip",
                             "libxml2", "eSpeak NG", "Thank you for playing!"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

} // namespace
