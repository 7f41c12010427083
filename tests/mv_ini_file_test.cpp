/*
 * Loads level settings from the archive and from loose files and compares the values, the error
 * texts and the bytes written back. An ini object first declares its keys with defaults, and
 * loading only fills those. Archive texts come from a map in the fixture, reached through a global
 * text source, so the source must be set before a load and removed afterwards. Loose files live in
 * a temporary folder of their own.
 */
#include "core/mv_ini_file.h"
#include "core/text_source.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Copies the lines into a sorted map, so that the comparison does not depend on their order.
std::map<std::string, std::string> ValuesOf(const MVIniFile& ini) {
    std::map<std::string, std::string> out;
    for (const TIniLine& l : ini)
        out[l.Name] = l.Value;
    return out;
}

class LevelIni : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name keep tests that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("zf-level-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetPakTextSource([this](const std::string& name) -> std::optional<std::string> {
            auto it = pak.find(name);
            if (it == pak.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture, so it has to go before the fixture does.
        SetPakTextSource(nullptr);
        std::filesystem::remove_all(dir);
    }
    // The file name is given without its extension, which the load adds.
    MVIniFile Level(const std::string& fileName) const {
        MVIniFile ini;
        ini.FileName = fileName;
        ini.Add("TimeLimit", "0");
        ini.Add("Payment", "0");
        ini.Add("Customer1", "");
        return ini;
    }
    std::map<std::string, std::string> pak;
    std::filesystem::path dir;
};

TEST_F(LevelIni, ArchiveFileFillsOnlyDeclaredKeys) {
    pak["001.ini"] = "timelimit=180\r\nPayment = 500\r\nCUSTOMER1=3,2\r\nBOGUS=1\r\n";
    MVIniFile ini = Level("001");
    // The first argument asks for saving the file again, the second for reading from the archive.
    ini.Load(0, 1);
    // "Payment " with its blank is another key, so Payment keeps its default.
    EXPECT_EQ(ValuesOf(ini), (std::map<std::string, std::string>{
                                 {"TIMELIMIT", "180"}, {"PAYMENT", "0"}, {"CUSTOMER1", "3,2"}}));
    EXPECT_EQ(ini.Lines().size(), 3u);
}

TEST_F(LevelIni, MissingFileIsReported) {
    struct Case {
        const char* name;
        int fromPak;
        std::string fileName;
        std::string message;
    } cases[] = {
        {"archive", 1, "404", "Could not read file '404.ini'"},
        {"loose file", 0, (dir / "404").string(), "Error loading file " + (dir / "404.ini").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MVIniFile ini = Level(c.fileName);
        try {
            ini.Load(0, c.fromPak);
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(LevelIni, LooseFileIsReadAndResavedOnRequest) {
    const std::string base = (dir / "level").string();
    // Starts with the UTF-8 byte order mark, which must not become part of the first key.
    const std::string original = "\xEF\xBB\xBFTIMELIMIT=90\nOTHER=1\n";
    ASSERT_TRUE(plat::WriteFileAtomic(base + ".ini", original));
    MVIniFile ini = Level(base);
    ini.Load(0, 0);
    EXPECT_EQ(ValuesOf(ini)["TIMELIMIT"], "90");
    auto untouched = plat::ReadFileBytes(base + ".ini");
    ASSERT_TRUE(untouched);
    EXPECT_EQ(std::string(untouched->begin(), untouched->end()), original);

    // Saving again writes the declared keys alone: the mark and OTHER are gone, missing keys
    // appear with their defaults, and lines end in CR LF.
    ini.Load(1, 0);
    auto saved = plat::ReadFileBytes(base + ".ini");
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(saved->begin(), saved->end()), "TIMELIMIT=90\r\nPAYMENT=0\r\nCUSTOMER1=\r\n");
}

} // namespace
