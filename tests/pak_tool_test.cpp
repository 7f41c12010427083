// Runs the zindle-pak command as a separate process.
#include "core/pak_file.h"
#include "tests/pak_test_util.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {
using namespace paktest;

struct ToolRun {
    int status = -1;
    std::string out, err;
};

class PakTool : public ::testing::Test {
protected:
    TempFolder dir;

    // Runs the tool through the shell, which splits args, so paths in it should go through Q. The
    // redirections create both files before the tool starts, so a silent run still leaves
    // something to read. They lie at the top of the scratch folder, outside the source folders
    // that the tests pack.
    ToolRun Tool(const std::string& args) {
        const std::string out = dir / "stdout", err = dir / "stderr";
        const std::string command = "'" ZF_PAK_TOOL "' " + args + " >'" + out + "' 2>'" + err + "'";
        ToolRun r;
        const int raw = std::system(command.c_str());
        // system returns a wait status, not an exit code; anything but a normal exit becomes -1,
        // which no test expects.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        auto o = plat::ReadFileBytes(out), e = plat::ReadFileBytes(err);
        r.out.assign(o->begin(), o->end());
        r.err.assign(e->begin(), e->end());
        return r;
    }
    std::string Q(const std::string& rel) { return "'" + dir / rel + "'"; }
};

TEST_F(PakTool, BuildListAndCatGoThroughTheGameReader) {
    dir.Write("src1/main.ini", "old");
    dir.Write("src1/levels/001.ini", "level one");
    dir.Write("src2/MAIN.INI", "new");
    dir.Write("src2/calibri.ttf", "font bytes");
    dir.Write("src2/.keep", "");

    // The folder res does not exist yet, so the build has to create it.
    const ToolRun build = Tool("build " + Q("res/data.pak") + " " + Q("src1") + " " + Q("src2"));
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_FALSE(plat::FileExists(dir / "res/data.pak.tmp"));
    const TPakFilePtr pak = TPakFile::Create(dir / "res/data.pak");
    ASSERT_NE(pak, nullptr);

    const ToolRun list = Tool("list " + Q("res/data.pak"));
    EXPECT_EQ(list.status, 0) << list.err;
    // Name, type and size. The later folder's MAIN.INI replaces main.ini, spelling included, and
    // .keep is left out. Capitals sort before small letters, so the order goes by byte value.
    EXPECT_EQ(list.out, "MAIN.INI\t0\t3\ncalibri.ttf\t3\t10\nlevels/001.ini\t0\t9\n");

    // A loose file beside the archive wins, as in the game.
    dir.Write("res/levels/001.ini", "loose level");
    const struct {
        const char* name;
        const char* bytes;
    } served[] = {{"main.ini", "new"}, {"CALIBRI.TTF", "font bytes"}, {"levels/001.ini", "loose level"}};
    // The first two names are asked for in a different case from the stored one, so lookup must
    // ignore case.
    for (const auto& s : served) {
        const ToolRun cat = Tool("cat " + Q("res") + " " + s.name);
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, s.bytes) << s.name;
    }
    const ToolRun missing = Tool("cat " + Q("res") + " nothing.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "not found: nothing.txt\n");

    // Building the same sources twice gives the same bytes.
    ASSERT_EQ(Tool("build " + Q("again.pak") + " " + Q("src1") + " " + Q("src2")).status, 0);
    EXPECT_EQ(plat::ReadFileBytes(dir / "again.pak"), plat::ReadFileBytes(dir / "res/data.pak"));
}

TEST_F(PakTool, VersionOneAndItsNameLimit) {
    dir.Write("src/short.txt", "s");
    ASSERT_EQ(Tool("build --v1 " + Q("v1.pak") + " " + Q("src")).status, 0);
    auto bytes = *plat::ReadFileBytes(dir / "v1.pak");
    // The version is stored low byte first: 1 gives bytes 4 and 6 as 1 and 0, while 0x10001 would
    // give 1 and 1.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[6], 0);

    // 49 letters and ".txt" make 53 bytes, one over the limit; the source folder is not part of
    // the stored name.
    dir.Write("src/" + std::string(49, 'n') + ".txt", "53 bytes of name");
    const ToolRun tooLong = Tool("build --v1 " + Q("v1.pak") + " " + Q("src"));
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.err.find("longer than 52"), std::string::npos) << tooLong.err;
    EXPECT_EQ(*plat::ReadFileBytes(dir / "v1.pak"), bytes); // the old archive is untouched
}

TEST_F(PakTool, ArchiveErrorsPrintTheGameMessage) {
    dir.Write("bad/data.pak", "JUNKJUNK");
    auto cut = Version11({{"a.txt", 1, Bytes("a")}});
    // Only the last byte of the packed data is lost, so the header and the table still read and
    // the error must be the one for damage, not for a foreign file.
    cut.pop_back();
    dir.Write("cut.pak", cut);
    const struct {
        std::string args;
        std::string err;
    } cases[] = {
        {"list " + Q("bad/data.pak"), "TPakFile::Invalid pak file '" + dir / "bad/data.pak" + "'\n"},
        {"cat " + Q("bad") + " a.txt", "TPakFile::Invalid pak file '" + dir / "bad/data.pak" + "'\n"},
        {"list " + Q("cut.pak"), "TPakFile::Damaged pak file '" + dir / "cut.pak" + "': "},
        {"list " + Q("none.pak"), "zindle-pak: cannot open " + dir / "none.pak" + ": No such file"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        // Only the start is compared, because the last two messages go on with details that are
        // not fixed here.
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
    // An unknown command exits with 2, which tells wrong usage from a failed operation.
    EXPECT_EQ(Tool("frobnicate").status, 2);
}

} // namespace
