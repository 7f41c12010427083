// The placeholder pictures in the built data folder: one per name of the
// game's image tables, at the size the game cuts and draws it.
#include "core/image_registry.h"
#include "framework/text_lines.h"
#include "platform/pixmap.h"
#include "tools/art_catalog.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ZF_BUILD_DIR) / "data";

// Width and height from a PNG's header, without decoding it.
bool PngSize(const fs::path& path, int& w, int& h) {
    // Reads the 24 bytes that start a PNG: 8 of signature, 4 of chunk length, the IHDR tag, then
    // width and height at 16 and 20, highest byte first. Bytes 0, 0, 1, 64 give 320. A shorter
    // file or another format returns false and leaves w and h alone.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    w = int(head[16]) << 24 | int(head[17]) << 16 | int(head[18]) << 8 | int(head[19]);
    h = int(head[20]) << 24 | int(head[21]) << 16 | int(head[22]) << 8 | int(head[23]);
    return true;
}

class ArtData : public ::testing::Test {
protected:
    // Without the built graphics folder the tests here are skipped, not failed. byPath points into
    // jobs, so jobs must not change once the map is filled; its keys are lower-case so that names
    // match whatever their case.
    void SetUp() override {
        if (!fs::exists(kData / "graphics")) GTEST_SKIP() << "no data folder at " << kData;
        jobs = art::BuildJobs();
        for (const auto& j : jobs)
            byPath[StringToLower(art::JobPath(j))] = &j;
    }
    const art::PictureJob* Job(ImageFolder folder, std::string_view name) const {
        // The key has to be put together the way JobPath writes it, folder, slash, file name, or
        // the lookup finds nothing and gives null.
        const auto it =
            byPath.find(StringToLower(std::string(ImageFolderName(folder)) + "/" + ImageFileName(name)));
        return it == byPath.end() ? nullptr : it->second;
    }
    std::vector<art::PictureJob> jobs;
    std::map<std::string, const art::PictureJob*> byPath;
};

} // namespace

TEST_F(ArtData, EveryTableNameHasAFileOfTheRightSize) {
    // The registrations, the start-up pictures and every named picture.
    std::vector<std::pair<ImageFolder, std::string>> names;
    // Registrations are all looked up in the graphics folder, whereas the entries of the other two
    // tables bring their own folder.
    for (const auto& r : ImageRegistrations())
        names.emplace_back(ImageFolder::Graphics, std::string(r.name));
    for (const auto& s : StartupImages())
        names.emplace_back(s.folder, std::string(s.name));
    for (const auto& p : NamedPictures())
        names.emplace_back(p.folder, std::string(p.name));
    for (const auto& [folder, name] : names) {
        SCOPED_TRACE(std::string(ImageFolderName(folder)) + "/" + name);
        const art::PictureJob* job = Job(folder, name);
        ASSERT_NE(job, nullptr) << "no picture is painted for this name";
        const fs::path file = kData / art::JobPath(*job);
        ASSERT_TRUE(fs::exists(file));
        int w = 0, h = 0;
        // A JPEG has no IHDR chunk to read, so it is decoded in full to learn its size. The length
        // test comes first because on a shorter name the start of substr would wrap round to a
        // huge number and throw.
        if (job->file.size() > 4 && job->file.substr(job->file.size() - 4) == ".jpg") {
            const auto pixmap = plat::LoadPixmapFile(file.string());
            ASSERT_TRUE(pixmap.has_value());
            w = pixmap->width, h = pixmap->height;
        } else {
            ASSERT_TRUE(PngSize(file, w, h));
        }
        EXPECT_EQ(w, job->width);
        EXPECT_EQ(h, job->height);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
    }
}

TEST_F(ArtData, StripsAreTheirFramesInOneRow) {
    for (const auto& r : ImageRegistrations()) {
        if (r.kind != ImageRegistrationKind::Strip) continue;
        SCOPED_TRACE(std::string(r.name));
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(kData / "graphics" / std::string(r.name), w, h));
        // Twelve frames 100 wide need a picture 1200 wide and one frame high.
        EXPECT_EQ(w, r.frameWidth * r.frameCount);
        EXPECT_EQ(h, r.frameHeight);
    }
}

TEST_F(ArtData, AnimationFramesDiffer) {
    for (const auto& job : jobs) {
        if (job.frameCount < 2) continue;
        SCOPED_TRACE(job.name);
        const auto pixmap = plat::LoadPixmapFile((kData / art::JobPath(job)).string());
        ASSERT_TRUE(pixmap.has_value());
        // Copies frame i out row by row, starting i * frameWidth pixels in at four bytes a pixel,
        // so that whole frames can be compared as plain vectors.
        const auto frame = [&](int i) {
            std::vector<uint8_t> px;
            for (int y = 0; y < job.frameHeight; ++y)
                px.insert(px.end(), pixmap->At(i * job.frameWidth, y),
                          pixmap->At(i * job.frameWidth, y) + job.frameWidth * 4);
            return px;
        };
        int same = 0;
        std::vector<uint8_t> previous = frame(0);
        for (int i = 1; i < job.frameCount; ++i) {
            std::vector<uint8_t> current = frame(i);
            // Only neighbours are compared, which makes frameCount - 1 pairs: of five frames,
            // three equal pairs still pass and four fail.
            same += current == previous;
            previous = std::move(current);
        }
        // A held pose may repeat now and then; a strip that never changes is
        // an animation that does not move.
        EXPECT_LT(same, job.frameCount - 1);
    }
}

TEST_F(ArtData, MasksAreOpaqueBlackOrClearAndNothingHasTheMaskColour) {
    int masks = 0;
    for (const auto& job : jobs) {
        const bool mask = job.name.size() > 4 && StringToLower(job.name).find("mask") != std::string::npos;
        // Every mask is decoded, and a handful of other pictures join them as a sample for the
        // colour test alone.
        const bool sample = mask || job.name == "background" || job.name == "objBarn" ||
                            job.name == "fieldplank" || job.name == "backgroundpopup" ||
                            job.name == "objCowEating1.png";
        if (!sample) continue;
        SCOPED_TRACE(job.name);
        const auto pixmap = plat::LoadPixmapFile((kData / art::JobPath(job)).string());
        ASSERT_TRUE(pixmap.has_value());
        int blocked = 0, wrong = 0, maskColour = 0;
        for (int y = 0; y < pixmap->height; ++y)
            for (int x = 0; x < pixmap->width; ++x) {
                const uint8_t* p = pixmap->At(x, y);
                maskColour += p[0] == 250 && p[1] == 95 && p[2] == 225;
                if (!mask) continue;
                // A fully clear pixel counts as free whatever its colour; anything between, such
                // as half-clear black or an opaque colour, is wrong.
                if (p[3] == 255 && p[0] == 0 && p[1] == 0 && p[2] == 0)
                    ++blocked;
                else if (p[3] != 0)
                    ++wrong;
            }
        EXPECT_EQ(maskColour, 0);
        if (mask) {
            ++masks;
            EXPECT_EQ(wrong, 0) << "a mask pixel is neither blocking nor free";
            // Where a mask lies against its object's walking ring is the
            // farm map's data-set test; here it only has to block something.
            EXPECT_GT(blocked, 0) << "a mask that blocks nothing";
        }
    }
    // Catches a mask missing from the jobs, and a name search that matches nothing, which would
    // let the loop pass without testing a single mask. The number has to follow when masks are
    // added or dropped.
    EXPECT_EQ(masks, 12);
}
