/*
 * Compares the image registration lists with expected values written out by hand: counts, order,
 * names, strip sizes and catalogue fields. The tests only read the lists, so they share no
 * changing state and can run in any order. Two helpers do the lookups: PositionsOf wants the exact
 * spelling and reports where an entry stands, while Find ignores case and returns the entry
 * itself. Start-up images and named pictures are separate lists with rules of their own, and
 * start-up images must not appear among the registrations again.
 */
#include "core/image_registry.h"
#include "framework/text_lines.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Positions count from one, in registration order. The comparison is case-sensitive, so a repeat
// in other letter case is not found here; the test for double entries counts lower-cased names as
// well.
std::vector<size_t> PositionsOf(std::string_view name) {
    std::vector<size_t> at;
    const auto regs = ImageRegistrations();
    for (size_t i = 0; i < regs.size(); ++i)
        if (regs[i].name == name) at.push_back(i + 1);
    return at;
}

// Returns the first match, so for a name registered twice the later entry cannot be reached this
// way. The pointer is used after the loop has ended, which requires ImageRegistrations() to refer
// to lasting storage and not to build a new container per call. An unknown name gives null.
const ImageRegistration* Find(std::string_view name) {
    for (const auto& r : ImageRegistrations())
        if (StringToLower(r.name) == StringToLower(name)) return &r;
    return nullptr;
}

} // namespace

TEST(ImageRegistry, CountsByKindAndCatalogueFields) {
    const auto regs = ImageRegistrations();
    ASSERT_EQ(regs.size(), 661u);
    // Each comparison below adds 0 or 1. The expected kinds sum to 181 + 303 + 177 = 661, the full
    // size, so no entry can be of another kind. A new entry therefore changes the size and one of
    // these counts, and also the field count if it fills one.
    int registered = 0, loaded = 0, strips = 0, fields = 0;
    for (const auto& r : regs) {
        registered += r.kind == ImageRegistrationKind::Registered;
        loaded += r.kind == ImageRegistrationKind::Loaded;
        strips += r.kind == ImageRegistrationKind::Strip;
        fields += !r.field.empty();
    }
    EXPECT_EQ(registered, 181);
    EXPECT_EQ(loaded, 303);
    EXPECT_EQ(strips, 177);
    EXPECT_EQ(fields, 253);
}

TEST(ImageRegistry, EntryShapesAreConsistent) {
    // Lives across the whole loop, since a field filled twice only shows when entries are compared
    // with one another.
    std::set<std::string> fields;
    for (const auto& r : ImageRegistrations()) {
        SCOPED_TRACE(std::string(r.name));
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // make substr throw. A name that is nothing but the extension does not count as a png
        // either.
        const bool png = r.name.size() > 4 && r.name.substr(r.name.size() - 4) == ".png";
        // The kind decides the shape: a strip has a real frame size and at least one frame, while
        // the other kinds carry a zero size and a count of exactly 1.
        if (r.kind == ImageRegistrationKind::Strip) {
            EXPECT_TRUE(png);
            EXPECT_GT(r.frameWidth, 0);
            EXPECT_GT(r.frameHeight, 0);
            EXPECT_GE(r.frameCount, 1);
            EXPECT_TRUE(r.field.empty()) << "strips fill no catalogue field";
        } else {
            EXPECT_FALSE(png) << "single pictures are registered without extension";
            EXPECT_EQ(r.frameWidth, 0);
            EXPECT_EQ(r.frameHeight, 0);
            EXPECT_EQ(r.frameCount, 1);
        }
        if (!r.field.empty()) {
            // insert reports false in second when the field is already there. Field names are
            // compared with their case.
            EXPECT_TRUE(fields.insert(std::string(r.field)).second) << "field filled twice";
        }
    }
}

TEST(ImageRegistry, LoadingBarMovesAfterExactlyTheMarkedEntries) {
    // These names stand in registration order and are compared as a whole list, so a missing,
    // extra or moved mark fails. Inserting an unmarked entry between them does not.
    const std::vector<std::string> expected = {"customer13b",
                                               "check2",
                                               "bubblearrowright",
                                               "bonusarea",
                                               "map8d",
                                               "comicover",
                                               "tips20",
                                               "arrowdown",
                                               "containerFeather",
                                               "containerBigFeather",
                                               "character13",
                                               "rodentanimrunright1.png",
                                               "iconFeather",
                                               "catanimmeow2.png",
                                               "catanimwalkupleft3.png",
                                               "catanimrundownleft3.png",
                                               "catanimrunright2.png",
                                               "birdanimwalkupleft2.png",
                                               "birdanimwalkright2.png",
                                               "playeranimwalkupright1.png",
                                               "playeranimpeckedbychicken2.png",
                                               "playeranimwand4.png",
                                               "animSowing4.png",
                                               "objCaldron2.png",
                                               "objCowEating3.png",
                                               "objCowDirt",
                                               "objSheepGrow1.png",
                                               "objSheepShears",
                                               "objChickenPeckingPlayer2.png",
                                               "objChickenBowl4",
                                               "objPieMakerMask",
                                               "objIceCreamMilk4",
                                               "objSweaterFlower4",
                                               "objPowderMask",
                                               "objPlantWithered",
                                               "animPlantSpell2.png",
                                               "animCartoonFight3.png",
                                               "trophy16"};
    std::vector<std::string> marked;
    for (const auto& r : ImageRegistrations())
        if (r.movesLoadingBar) marked.emplace_back(r.name);
    EXPECT_EQ(marked, expected);
}

TEST(ImageRegistry, OnlyTheTwoMakersAreRegisteredTwice) {
    // Both places are pinned, so adding or removing an entry ahead of them shifts the numbers and
    // they must be updated here.
    EXPECT_EQ(PositionsOf("objIceCreamMaker"), (std::vector<size_t>{478, 500}));
    EXPECT_EQ(PositionsOf("objPieMaker"), (std::vector<size_t>{463, 501}));
    std::map<std::string, int> count;
    // Lower-casing makes names that differ only in case count as the same one.
    for (const auto& r : ImageRegistrations())
        ++count[StringToLower(r.name)];
    // The two makers are left out because their positions are checked above.
    for (const auto& [name, n] : count)
        if (name != "objicecreammaker" && name != "objpiemaker") {
            EXPECT_EQ(n, 1) << name;
        }
    // Same stem, different entries: a one-frame strip and a single picture.
    ASSERT_NE(Find("objSheepIdle.png"), nullptr);
    // Find matches the complete name, so the extension is all that keeps these two entries apart.
    EXPECT_EQ(Find("objSheepIdle.png")->kind, ImageRegistrationKind::Strip);
    ASSERT_NE(Find("objSheepIdle"), nullptr);
    EXPECT_EQ(Find("objSheepIdle")->kind, ImageRegistrationKind::Loaded);
}

TEST(ImageRegistry, TipsSkipSevenAndThirtySix) {
    std::vector<int> tips;
    for (const auto& r : ImageRegistrations()) {
        // The field is checked apart from the name, because the two are numbered differently: the
        // name has a leading zero, as in tips01, and the field does not, as in tips1.
        EXPECT_NE(r.field, "tips7");
        EXPECT_NE(r.field, "tips36");
        // Takes the number after the four letters; stoi reads "01" as 1. A name starting with tips
        // but without digits after it would throw and fail the test.
        if (r.name.substr(0, 4) == "tips") tips.push_back(std::stoi(std::string(r.name.substr(4))));
    }
    std::vector<int> expected;
    // Leaves 44 - 2 = 42 numbers in rising order, so the pictures must be registered in that order
    // too.
    for (int n = 1; n <= 44; ++n)
        if (n != 7 && n != 36) expected.push_back(n);
    EXPECT_EQ(tips, expected);
    ASSERT_NE(Find("tips01"), nullptr);
    EXPECT_EQ(Find("tips01")->field, "tips1");
    EXPECT_EQ(Find("tips01")->kind, ImageRegistrationKind::Registered);
    EXPECT_EQ(Find("background")->kind, ImageRegistrationKind::Loaded);
}

TEST(ImageRegistry, StripSizesAndFields) {
    // Holds the frame width and height in pixels and the number of frames. The sample includes
    // strips of a single frame, which remain strips.
    struct Case {
        const char* name;
        int w, h, n;
    };
    const Case cases[] = {
        {"magicCloudIdle.png", 52, 52, 1},       {"magicCloudRain2.png", 130, 150, 9},
        {"CATANIMWALKDOWN1.PNG", 42, 58, 24}, // case-insensitive lookup
        {"catanimwalkdown3.png", 42, 58, 1},     {"catanimpreen1.png", 68, 46, 51},
        {"birdanimshed1.png", 116, 88, 61},      {"birdanimfeather1.png", 104, 166, 47},
        {"playeranimwand1.png", 168, 136, 42},   {"playeranimwand4.png", 168, 136, 1},
        {"animDigging2.png", 244, 168, 6},       {"objCowMoo1.png", 106, 100, 66},
        {"objSheepIdle1.png", 122, 114, 1},      {"objSheepShave3.png", 154, 120, 5},
        {"objChickenRunLeft1.png", 54, 48, 13},  {"objIceCreamSmoke2.png", 114, 124, 4},
        {"objBarnAnimRooster1.png", 70, 62, 56}, {"objCratesAnimShake1.png", 96, 84, 4},
        {"animCartoonFight1.png", 272, 206, 2},  {"rodentanimrunright1.png", 82, 36, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageRegistration* r = Find(c.name);
        // Stops the test at an unknown name, before the null pointer is read.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, ImageRegistrationKind::Strip);
        EXPECT_EQ(r->frameWidth, c.w);
        EXPECT_EQ(r->frameHeight, c.h);
        EXPECT_EQ(r->frameCount, c.n);
    }
    EXPECT_EQ(Find("catanimmeow1"), nullptr) << "the extension is part of a strip's name";

    // Pairs a registered name with the field it fills. The two often differ, as map8d fills
    // mapChapter8d, and an empty field means that the picture fills none.
    const std::pair<const char*, const char*> fields[] = {
        {"next2mo", "next2MO"},
        {"customer01", "customer01"},
        {"comic10d", "comic10d"},
        {"map8d", "mapChapter8d"},
        {"character13h", "character13h"},
        {"iconFlower", "iconFlowers"},
        {"containerMilkCan", "containerMilk"},
        {"containerBox", "containerCrate"},
        {"containerBigFeather", ""},
        {"objPlantWithered", "plantWithered"},
        {"bonusstart", "bonusStartRound"},
        {"tips37", "tips37"},
    };
    // Only the lookup ignores case. The field must match exactly, so next2mo has to give next2MO.
    for (const auto& [name, field] : fields)
        EXPECT_EQ(Find(name)->field, field) << name;
}

TEST(ImageRegistry, StartupImagesFillThirteenFields) {
    int fields = 0;
    for (const auto& s : StartupImages())
        fields += !s.field.empty();
    // With 15 images in the list, two fill no field.
    EXPECT_EQ(fields, 13);
    EXPECT_EQ(StartupImages().size(), 15u);
    for (const auto& s : StartupImages()) {
        const bool fromArchive = s.name == "titlelogo.png" || s.name == "titlelogo2.png";
        // Comparing two booleans checks both directions: the two logos must come from Resources,
        // and the other images must not.
        EXPECT_EQ(s.folder == ImageFolder::Resources, fromArchive) << s.name;
        EXPECT_EQ(Find(s.name), nullptr) << s.name << " is not registered again by the loading screen";
    }
}

TEST(ImageRegistry, NamedPicturesAreUniqueAndButtonsComplete) {
    std::set<std::string> files;
    std::map<std::string, std::set<ButtonLook>> buttons;
    for (const auto& p : NamedPictures()) {
        // The key joins folder and lower-cased file name, as in menus/ok.png. The same file name
        // may therefore occur in two folders, while "ok" and "ok.png" in one folder collide
        // because the extension is added first.
        const std::string file =
            std::string(ImageFolderName(p.folder)) + "/" + StringToLower(ImageFileName(p.name));
        EXPECT_TRUE(files.insert(file).second) << file << " listed twice";
        if (!p.bankKey.empty()) {
            // Without a dot, find returns npos and substr keeps the whole name.
            std::string up(p.name.substr(0, p.name.find('.')));
            // toupper is undefined for negative values, which a plain char can hold, hence the
            // cast.
            for (char& c : up)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(p.bankKey, up) << "bank keys are the file name, upper-cased";
        }
        // A plain picture must name no button. The other looks are collected under their button
        // and judged after the loop, once the whole list has been seen.
        if (p.look == ButtonLook::Plain) {
            EXPECT_TRUE(p.button.empty());
        } else {
            EXPECT_EQ(p.folder, ImageFolder::Menus) << p.name;
            buttons[std::string(p.button)].insert(p.look);
        }
    }
    for (const auto& [button, looks] : buttons) {
        EXPECT_TRUE(looks.count(ButtonLook::Normal)) << button;
        EXPECT_TRUE(looks.count(ButtonLook::MouseOver)) << button;
        // A set counts 0 or 1, so equality means that a button has both of its On looks or
        // neither.
        EXPECT_EQ(looks.count(ButtonLook::On), looks.count(ButtonLook::OnMouseOver)) << button;
    }
    // The loop above judges only entries that are present; this hand-written sample notices when
    // one of them disappears.
    for (const char* file :
         {"graphics/loadingbar.png", "graphics/pointer.png", "graphics/paused.png", "resources/particle1.png",
          "resources/credits.png", "menus/shopflowersdisabled.png", "menus/spellbtnshoesdisabled.png",
          "menus/shopseedsonmo.png", "menus/checkon.png", "menus/btnrelaxeddis.png", "menus/ok.png",
          "menus/okmo.png"})
        EXPECT_TRUE(files.count(file)) << file;
}

TEST(ImageRegistry, FileNamesAddPngOnlyWithoutExtension) {
    EXPECT_EQ(ImageFileName("textbox"), "textbox.png");
    // An extension of another type also blocks the added .png.
    EXPECT_EQ(ImageFileName("titlesky.jpg"), "titlesky.jpg");
    EXPECT_EQ(ImageFileName("catanimmeow1.png"), "catanimmeow1.png");
}
