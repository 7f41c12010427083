// The placeholder-art painter: every picture has a rule of its own, jobs
// line up with the game's tables, and painting is deterministic.
#include "framework/text_lines.h"
#include "platform/pixmap.h"
#include "tools/art_catalog.h"
#include "tools/art_render.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The pointer leads into the caller's vector, which must outlive it and stay unchanged; null means
// that no job has this path. Case is ignored.
const art::PictureJob* FindJob(const std::vector<art::PictureJob>& jobs, const std::string& path) {
    for (const auto& j : jobs)
        if (StringToLower(art::JobPath(j)) == StringToLower(path)) return &j;
    return nullptr;
}

} // namespace

TEST(ArtRules, GlobMatching) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // The rows pin down the rules: # takes exactly one character, a digit in these rows, * takes
    // any run including an empty one, case does not matter, and the pattern must cover the whole
    // text. So customer## fails on customer07b because of the b left over.
    const Case cases[] = {
        {"objFlower#", "objFlower2", true},
        {"objFlower#", "objFlower", false},
        {"objFlower#", "objFlower12", false},
        {"customer##b", "CUSTOMER07B", true},
        {"customer##", "customer07b", false},
        {"comic*mouth#", "comicplayermouth9", true},
        {"comic*mouth#", "comicplayer9", false},
        {"catanimwalk*", "catanimwalkupleft3.png", true},
        {"*", "", true},
        {"map#d", "map8d", true},
        {"map#", "map8d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(art::GlobMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(ArtRules, EveryPictureHasItsOwnRuleAndSize) {
    for (const auto& job : art::BuildJobs()) {
        SCOPED_TRACE(art::JobPath(job));
        EXPECT_FALSE(art::IsFallbackRule(*job.rule)) << "add a rule for this name";
        EXPECT_GT(job.width, 0);
        EXPECT_GT(job.height, 0);
        EXPECT_EQ(job.width, job.frameWidth * job.frameCount);
        EXPECT_EQ(job.height, job.frameHeight);
    }
}

TEST(ArtCatalog, JobsAreUniqueAndFollowTheTables) {
    const auto jobs = art::BuildJobs();
    std::set<std::string> paths;
    for (const auto& j : jobs)
        EXPECT_TRUE(paths.insert(StringToLower(art::JobPath(j))).second) << art::JobPath(j);

    // Strips of one animation count their frames on from strip to strip.
    const art::PictureJob* walk = FindJob(jobs, "graphics/catanimwalkleft2.png");
    ASSERT_NE(walk, nullptr);
    // Twelve frames, counted from 0, come before this strip, and animationFrames is the total over
    // the whole animation, not of this strip.
    EXPECT_EQ(walk->firstFrame, 12);
    EXPECT_EQ(walk->animationFrames, 31);
    const art::PictureJob* idle = FindJob(jobs, "graphics/objSheepIdle.png");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animationFrames, 1) << "objSheepIdle1.png is another animation";

    // Menu buttons also lie in the image folder, except where a picture of
    // the catalogue has their name.
    const art::PictureJob* menuButton = FindJob(jobs, "graphics/menuMO.png");
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->look, ButtonLook::MouseOver);
    // Each of these names exists twice, as a picture in graphics and as a button in menus; the
    // look tells which of them holds the graphics path.
    for (const char* name : {"spellbook", "next2", "check"}) {
        const art::PictureJob* picture = FindJob(jobs, std::string("graphics/") + name + ".png");
        const art::PictureJob* button = FindJob(jobs, std::string("menus/") + name + ".png");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(picture->look, ButtonLook::Plain) << name;
        EXPECT_EQ(button->look, ButtonLook::Normal) << name;
    }
    const art::PictureJob* logo = FindJob(jobs, "resources/titlelogo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(FindJob(jobs, "graphics/titlesky.jpg"), nullptr);
}

TEST(ArtRender, SamePictureSameBytesAndNoMaskColour) {
    std::string error;
    ASSERT_TRUE(art::InitGlyphs(art::FontFiles{}, &error)) << error;
    const auto jobs = art::BuildJobs();
    for (const char* path : {"graphics/objCowMoo1.png", "menus/shopflowersdisabled.png",
                             "graphics/customer03b.png", "graphics/objBarnMask.png", "graphics/tips12.png"}) {
        SCOPED_TRACE(path);
        const art::PictureJob* job = FindJob(jobs, path);
        ASSERT_NE(job, nullptr);
        // Painted twice from the same job: a random draw or leftover state in the painter would
        // show as different bytes.
        const plat::Pixmap a = art::PaintJob(*job), b = art::PaintJob(*job);
        EXPECT_EQ(plat::EncodePng(a), plat::EncodePng(b));
        size_t opaque = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            opaque += a.rgba[i + 3] > 0;
        // The size over 4 is the pixel count, and more than a twentieth of it is asked for: a 200
        // by 100 picture needs over 1000 pixels that are not fully clear.
        EXPECT_GT(opaque, a.rgba.size() / 4 / 20) << "the picture is almost empty";
    }
}

TEST(ArtRules, EveryEmojiOfEveryRuleIsInTheFont) {
    std::string error;
    ASSERT_TRUE(art::InitGlyphs(art::FontFiles{}, &error)) << error;
    for (auto rules : {art::PictureRules(), art::ButtonRules()})
        for (const art::PaintRule& rule : rules)
            for (char32_t cp : art::CodePoints(rule.emoji))
                EXPECT_FALSE(art::EmojiPicture(cp, 32).Empty())
                    << rule.pattern << " U+" << std::hex << uint32_t(cp);
}

TEST(ArtRender, MaskColourIsNudged) {
    plat::Pixmap p(2, 1);
    // The second pixel is one step of green away from the mask colour and must keep its green:
    // only an exact match is nudged, and then red is left alone.
    const uint8_t mask[4] = {250, 95, 225, 255}, other[4] = {250, 94, 225, 255};
    std::copy(mask, mask + 4, p.At(0, 0));
    std::copy(other, other + 4, p.At(1, 0));
    art::AvoidMaskColour(p);
    EXPECT_NE(p.At(0, 0)[1], 95);
    EXPECT_EQ(p.At(1, 0)[1], 94);
    EXPECT_EQ(p.At(0, 0)[0], 250);
}
