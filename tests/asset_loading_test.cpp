// The start-up load over the built data set, run headless through the
// game's own start-up: what lands in the image database, the catalogue and
// the banks, what a missing file does, and which pictures each screen frees.
#include "core/asset_loading.h"
#include "core/image_catalogue.h"
#include "core/image_registry.h"
#include "core/loading_screen.h"
#include "core/screens.h"
#include "core/sound_registry.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/picture_decode_queue.h"
#include "game/game_main.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs set-up and the first frame, which loads everything.
void StartAndLoad(GameHarness& h) {
    // The text after << is the first message the game showed, so a failed start says why; the list
    // is checked for empty before index 0 is read. ASSERT_TRUE leaves only this helper when it
    // fails, and the calling test carries on.
    ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
    h.Ticks(1);
    ASSERT_TRUE(h.running) << (h.Messages.empty() ? "" : h.Messages[0]);
}

// Resets the draw state and clears to black before drawing, so two grabs differ only by what their
// callbacks draw and nothing is carried over from an earlier frame.
plat::Pixmap DrawAndGrab(const std::function<void()>& draw) {
    plat::ResetDrawState();
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    draw();
    return plat::GrabScreen();
}

std::string ShotPath(const std::string& name) {
    const std::string folder = BuildDir() + "/screenshots";
    fs::create_directories(folder);
    return folder + "/" + name;
}

// A catalogue field or, failing that, a database entry of that name.
MVImagePtr Picture(const std::string& name) {
    // The lookup gives a pointer to a member, which has to be applied to GameImages to reach the
    // picture. The catalogue goes first, so when a name is both a field and a database entry the
    // field wins.
    if (auto field = FindImageCatalogueField(name)) return GameImages->*field;
    return FindImage(name);
}

// Walks the registrations and the database side by side. The start-up images come first in the
// database, so registration i must sit at startup.size() + i; an entry added or dropped in between
// shifts every later comparison.
TEST(StartupLoad, EveryRegistrationLandsInTheDatabaseAndTheCatalogue) {
    GameHarness h;
    StartAndLoad(h);
    const auto startup = StartupImages();
    const auto registrations = ImageRegistrations();
    // The three kinds counted in the loop have to add up to this: 181 registered, 303 loaded and
    // 177 strips make 661.
    ASSERT_EQ(registrations.size(), 661u);
    ASSERT_EQ(ImageDB->images.size(), startup.size() + registrations.size());
    ASSERT_EQ(ImageDB->currNumImages, int(ImageDB->images.size()));

    int lazy = 0, loaded = 0, strips = 0;
    std::set<std::string> filled;
    for (size_t i = 0; i < registrations.size(); ++i) {
        const ImageRegistration& r = registrations[i];
        const std::string name(r.name);
        const MVImagePtr& entry = ImageDB->images[startup.size() + i];
        SCOPED_TRACE(name);
        EXPECT_EQ(entry->filename, name);
        // Each kind promises a different state after the load: Registered has no pixels yet,
        // Loaded has them as a single frame, and Strip has them cut into the registered number of
        // frames of the registered size. Loaded() is asserted first because the image behind the
        // entry is followed right after.
        switch (r.kind) {
        case ImageRegistrationKind::Registered:
            ++lazy;
            EXPECT_FALSE(entry->Loaded()) << "loads on its first draw";
            break;
        case ImageRegistrationKind::Loaded:
            ++loaded;
            ASSERT_TRUE(entry->Loaded());
            EXPECT_EQ(entry->image->image->Frames(), 1);
            break;
        case ImageRegistrationKind::Strip:
            ++strips;
            ASSERT_TRUE(entry->Loaded());
            EXPECT_EQ(entry->imageType, IMAGE_TYPE_STRIP);
            EXPECT_EQ(entry->image->image->Frames(), r.frameCount);
            EXPECT_EQ(entry->image->w, r.frameWidth);
            EXPECT_EQ(entry->image->h, r.frameHeight);
            break;
        }
        // Found under its name in capitals: itself, or the first entry of that name.
        std::string upper = name;
        // toupper is undefined for negative values, so each char goes through unsigned char first.
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // Shows that the lookup ignores case. Only the file name is compared, not the entry,
        // because a name registered twice gives back the earlier entry on both passes.
        const MVImagePtr found = ImageDB->FindImage(upper);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->filename, name);
        if (!r.field.empty()) {
            // insert reports false for a name already in the set, so two registrations aiming at
            // one field are caught here, before the later one could hide the earlier.
            EXPECT_TRUE(filled.insert(std::string(r.field)).second) << "field filled twice";
            auto member = FindImageCatalogueField(r.field);
            ASSERT_NE(member, nullptr) << r.field;
            EXPECT_EQ(GameImages->*member, entry) << r.field;
        }
    }
    // Pinned totals: adding, removing or changing the kind of a registration means updating these
    // and the 661 above. Only 253 registrations name a field; the others are reached by file name
    // alone.
    EXPECT_EQ(lazy, 181);
    EXPECT_EQ(loaded, 303);
    EXPECT_EQ(strips, 177);
    EXPECT_EQ(filled.size(), 253u);

    // Every catalogue field is filled except the one nothing fills.
    for (const TImageField& f : ImageCatalogueFields())
        EXPECT_EQ(GameImages->*f.member == nullptr, f.name == "containerBigFeather") << f.name;
    // Duplicate names: the first registration is the one found.
    EXPECT_EQ(ImageDB->FindImage("objPieMaker"), ImageDB->images[startup.size() + 462]);
    // The index counts registrations from zero, after the start-up images, as in the loop above.
    EXPECT_EQ(ImageDB->FindImage("objIceCreamMaker"), ImageDB->images[startup.size() + 477]);
    // An extension makes a different name, so these two are separate entries and neither stands in
    // for the other.
    EXPECT_NE(ImageDB->FindImage("objSheepIdle.png"), ImageDB->FindImage("objSheepIdle"));
    EXPECT_EQ(FindImage("catanimmeow1"), nullptr) << "the extension is part of the name";
}

// Checks what the load leaves outside the image database: bank entries, pointer picture, fonts,
// sounds, the loading bar and the screen the game moves on to.
TEST(StartupLoad, BanksPointerFontsAndTheBarEndAsTheLoadLeavesThem) {
    GameHarness h;
    StartAndLoad(h);
    for (const char* key : {"PAUSED", "PARTICLE1", "PARTICLE2", "CREDITS"})
        EXPECT_TRUE(ImageBank->Has(key)) << key;
    // Pictures added from the archive are named by their upper-cased key.
    for (const char* key : {"PARTICLE1", "PARTICLE2", "CREDITS"})
        EXPECT_EQ(ImageBank->Find(key)->name, key);
    EXPECT_EQ(ImageBank->Find("particle1"), ImageBank->Find("PARTICLE1"));
    EXPECT_EQ(Game->PausedImage, ImageBank->Find("paused"));
    EXPECT_NE(Game->Mouse.image, nullptr);
    EXPECT_NE(ImageFont20, nullptr);
    EXPECT_NE(ImageFont25, nullptr);

    // Equal sizes together with a successful lookup for each listed sound mean the bank holds no
    // extra entries beside the listed ones.
    ASSERT_EQ(SoundBank->sounds.size(), AllSounds().size());
    for (const TSoundFileEntry& s : AllSounds()) {
        const auto sound = SoundBank->Find(std::string(s.bankName));
        ASSERT_NE(sound, nullptr) << s.file;
        // The bank keeps the loop setting as a number and the table keeps it as a flag, hence the
        // conversion to 1 or 0.
        EXPECT_EQ(sound->loop, s.loop ? 1 : 0) << s.file;
    }
    EXPECT_EQ(SoundBank->Find("pemmyreveal"), SoundBank->Find("PEMMYREVEAL"));
    EXPECT_EQ(SoundBank->Find("statsscreen")->loop, 1);

    // Pins how far the bar was moved over the whole load; a progress step added to or taken from
    // the load changes this number.
    EXPECT_EQ(GameLoadingScreen->LoadingBar.Progressed, 46);
    EXPECT_TRUE(GameLoadingScreen->Finished);
    // The cast keeps the bare address, so the comparison relies on the TScreen part lying at the
    // very start of the title screen object.
    EXPECT_EQ(Game->CurrentTScreen, reinterpret_cast<TScreen*>(GameTitleScreen));
    EXPECT_FALSE(Game->Fading());
    EXPECT_TRUE(h.Messages.empty());
}

TEST(StartupLoad, ProductIconsByCode) {
    GameHarness h;
    StartAndLoad(h);
    // The table copies the catalogue's pointers, so it can be built only after the load has filled
    // them. A big icon has the small one's code plus 100: 7 is the feather and 107 the big
    // feather. The null rows sit just outside the two ranges, 0 and 14 around 1 to 13, and 100 and
    // 114 around 101 to 113.
    const struct {
        int code;
        MVImagePtr icon;
    } cases[] = {
        {1, GameImages->iconFlowers},
        {4, GameImages->iconWatermelon},
        {7, GameImages->iconFeather},
        {13, GameImages->iconIceCream},
        {101, GameImages->iconBigFlowers},
        {107, GameImages->iconBigFeather},
        {113, GameImages->iconBigIceCream},
        {0, nullptr},
        {14, nullptr},
        {100, nullptr},
        {114, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetProductIcon(c.code), c.icon) << c.code;
        if (c.icon) {
            EXPECT_TRUE(c.icon->Loaded()) << c.code;
        }
    }
}

// Each screen frees what it does not show and keeps what it does; strips,
// the sky and logos and the pictures of no rule stay loaded for all.
TEST(StartupLoad, EachScreenReleasesThePicturesItDoesNotShow) {
    GameHarness h;
    StartAndLoad(h);
    // Names are resolved through Picture, so a catalogue field such as titleSky and a database
    // entry such as catanimmeow1.png can stand in one list.
    const std::vector<std::string> alwaysKept = {"background",       "titleSky",   "titleLogo",
                                                 "dialog",           "textBox",    "comicbackhills1",
                                                 "catanimmeow1.png", "objPieMaker"};
    // Each row stands alone, because all the named pictures are loaded again before it. The lists
    // are samples of what a screen keeps and frees, not the full sets.
    const struct {
        const char* screen;
        TImageScreen kind;
        std::vector<std::string> kept, released;
    } cases[] = {
        {"game",
         TImageScreen::Game,
         {},
         {"character1", "character13h", "tips1", "tips44", "backgroundMap", "mapChapter1", "mapChapter8d",
          "backgroundTrophyRoom", "comic1", "comic10d", "comicOver", "TitleScreen", "titleHills",
          "introLogo1", "introLogo2", "comiclight1", "comicplayer9", "comicfadetop"}},
        {"map",
         TImageScreen::Map,
         {"backgroundMap", "mapChapter1", "mapChapter8d"},
         {"character1", "tips44"}},
        {"competition",
         TImageScreen::Competition,
         {"character1", "character13h", "tips1", "backgroundMap"},
         {"mapChapter1", "comic1"}},
        {"trophy room",
         TImageScreen::TrophyRoom,
         {"backgroundTrophyRoom", "comic1", "comic10d", "comicOver"},
         {"TitleScreen", "mapChapter1"}},
        {"title",
         TImageScreen::Title,
         {"TitleScreen", "titleHills", "introLogo1", "introLogo2"},
         {"comic1", "comicplayer1"}},
        {"comic strip",
         TImageScreen::ComicStrip,
         {"comiclight1", "comicplayer1", "comicfadetop"},
         {"TitleScreen", "tips1"}},
    };
    // Gathers the pictures of all rows, not just the current one. A picture listed several times
    // does no harm, since the reload below skips those already loaded.
    std::vector<MVImagePtr> named;
    for (const auto& name : alwaysKept)
        named.push_back(Picture(name));
    for (const auto& c : cases)
        for (const auto* list : {&c.kept, &c.released})
            for (const auto& name : *list)
                named.push_back(Picture(name));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Without this a row would depend on the one before: the game row frees mapChapter1, which
        // the map row expects to be kept. It also loads pictures not drawn so far, so that finding
        // one unloaded afterwards proves it was released.
        for (const auto& picture : named)
            if (!picture->Loaded()) ImageDB->Load(*picture);
        ReleaseScreenImages(c.kind);
        for (const auto& name : alwaysKept) {
            ASSERT_NE(Picture(name), nullptr) << name;
            EXPECT_TRUE(Picture(name)->Loaded()) << name;
        }
        for (const auto& name : c.kept)
            EXPECT_TRUE(Picture(name)->Loaded()) << name;
        for (const auto& name : c.released)
            EXPECT_FALSE(Picture(name)->Loaded()) << name;
    }
}

// Draws, releases and draws again, with no explicit load in between: the second draw has to bring
// the pixels back by itself.
TEST(StartupLoad, AReleasedPictureLoadsAgainFromItsFileAndLooksTheSame) {
    GameHarness h;
    StartAndLoad(h);
    for (const char* name : {"TitleScreen", "tips1"}) {
        SCOPED_TRACE(name);
        const MVImagePtr picture = Picture(name);
        const plat::Pixmap before = DrawAndGrab([&] { picture->Draw(512, 384); });
        // The Game kind is used because it frees both pictures of this test, as the table of the
        // previous test shows.
        ReleaseScreenImages(TImageScreen::Game);
        ASSERT_FALSE(picture->Loaded());
        const plat::Pixmap after = DrawAndGrab([&] { picture->Draw(512, 384); });
        ASSERT_TRUE(picture->Loaded());
        EXPECT_TRUE(before.rgba == after.rgba);
        // Two blank grabs would be equal as well, so at least one byte must be non-zero for the
        // comparison to mean anything.
        EXPECT_FALSE(std::all_of(after.rgba.begin(), after.rgba.end(), [](uint8_t v) { return v == 0; }));
    }
    // The catalogue name and the file name need not match: the field is tips1 and the file
    // tips01.png. Tests that leave files out must use the file name.
    EXPECT_EQ(fs::path(ImageDB->LoadPath(*GameImages->tips1)).filename(), "tips01.png");
}

// A copy of the data set made of links, less the files left out.
class DataCopy {
public:
    // Paths are relative to data/ and use forward slashes, for example graphics/tips01.png. One
    // that matches no file leaves nothing out.
    explicit DataCopy(const std::string& leaveOut) : DataCopy(std::set<std::string>{leaveOut}) {}
    explicit DataCopy(const std::set<std::string>& leaveOut) {
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for several copies within one program.
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("zf-datacopy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an earlier run is cleared first;
        // create_symlink fails on a name that already exists.
        fs::remove_all(root_);
        const fs::path source = fs::path(BuildDir()) / "data";
        // The iterator gives a directory before its contents, so the target folder exists by the
        // time its files are linked. The links hold absolute paths because a relative one would be
        // resolved from the link's own folder.
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            const fs::path rel = fs::relative(e.path(), source);
            const fs::path target = root_ / "data" / rel;
            if (e.is_directory())
                fs::create_directories(target);
            else if (!leaveOut.count(rel.generic_string()))
                fs::create_symlink(fs::absolute(e.path()), target);
        }
    }
    ~DataCopy() {
        std::error_code ec;
        // remove_all deletes the links themselves and not the files they point to, so the built
        // data set stays whole. The error code form keeps a failed delete from throwing out of the
        // destructor.
        fs::remove_all(root_, ec);
    }
    // The closing slash is needed because the prefix is put straight in front of data/.
    std::string Prefix() const { return root_.string() + "/"; }

private:
    fs::path root_;
};

TEST(StartupLoad, AMissingFileEndsStartUpWithTheLoadersMessage) {
    // Files read in set-up make Start itself fail, the others stop the first frame. The two
    // pictures under resources are reported by bare name, without prefix or folder, so their rows
    // carry the whole message.
    const struct {
        const char* file; // below data/
        bool failsInSetUp;
        std::string message; // after the data prefix, when it has one
        bool withPrefix;
    } cases[] = {
        {"graphics/background.png", false, "Error loading bitmap ", true},
        {"graphics/catanimmeow2.png", false, "Error loading anim bitmap ", true},
        {"sound/splash.ogg", false, "Error loading sample ", true},
        {"sound/buttonclick.wav", false, "Error loading sample ", true},
        {"graphics/titlehills.png", true, "Error loading bitmap ", true},
        {"resources/particle1.png", true, "Error loading bitmap particle1.png", false},
        {"resources/credits.png", false, "Error loading bitmap credits.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Declared before the harness and so destroyed after it: the links stay in place until the
        // game is gone.
        DataCopy data(std::string(c.file));
        GameHarness h;
        // Has to be set before Start, because set-up already reads some of the files,
        // titlehills.png among them.
        TGame::DataPrefixOverride = data.Prefix();
        const std::string expected = c.withPrefix ? c.message + data.Prefix() + "data/" + c.file : c.message;
        const bool started = h.Start();
        EXPECT_EQ(started, !c.failsInSetUp);
        if (started) {
            h.Ticks(1);
            EXPECT_FALSE(h.running);
            EXPECT_NE(Game->CurrentTScreen, reinterpret_cast<TScreen*>(GameTitleScreen));
        }
        // One report, by the top-level handler, with the stage in brackets.
        ASSERT_EQ(h.Messages.size(), 1u);
        // The stage text between the brackets is left open; only the opening bracket and the
        // loader's message right after the closing one are pinned.
        EXPECT_TRUE(h.Messages[0].starts_with("(")) << h.Messages[0];
        EXPECT_NE(h.Messages[0].find(") " + expected), std::string::npos) << h.Messages[0];
    }
}

// What the load leaves in the image database, with a sample of each
// picture's pixels (every pixel of every seventh).
struct EntryShot {
    std::string name;
    bool loaded;
    int imageType, w, h, frames;
    float handleX, handleY;
    uint64_t pixels;
    // Compares all members, the floats exactly, which is right here because both runs should work
    // the handles out in the same way.
    bool operator==(const EntryShot&) const = default;
};

std::vector<EntryShot> ShootDatabase() {
    std::vector<EntryShot> out;
    for (size_t i = 0; i < ImageDB->images.size(); ++i) {
        const MVImage& e = *ImageDB->images[i];
        // An entry that is not loaded keeps these zero sizes and the starting hash, so two such
        // entries are equal when their name and type are.
        EntryShot shot{e.filename, e.Loaded(), e.imageType, 0, 0, 0, 0, 0, 1469598103934665603ull};
        if (e.Loaded()) {
            const plat::Image& im = *e.image->image;
            shot.w = e.image->w;
            shot.h = e.image->h;
            shot.frames = im.Frames();
            shot.handleX = im.HandleX();
            shot.handleY = im.HandleY();
            const auto& rgba = im.Pixels().rgba;
            // Entries 0, 7, 14 and so on are hashed byte by byte, the rest at every 997th byte to
            // save time. As 997 leaves 1 when divided by 4, the samples move through the colour
            // channels: byte 0 is red, 997 green, 1994 blue and 2991 alpha.
            const size_t step = i % 7 == 0 ? 1 : 997;
            // Mixing in a byte before each multiplication makes the result depend on the order of
            // the bytes as well as their values. The unsigned product simply wraps.
            for (size_t b = 0; b < rgba.size(); b += step)
                shot.pixels = (shot.pixels ^ rgba[b]) * 1099511628211ull;
        }
        out.push_back(shot);
    }
    return out;
}

// Restores the decode setting whatever a test does.
struct DecodeWorkers {
    // The destructor puts back -1, not the value found here, so two of these must not be nested.
    // It also runs when an assertion leaves the test early.
    explicit DecodeWorkers(int n) { StartupDecodeWorkers = n; }
    ~DecodeWorkers() { StartupDecodeWorkers = -1; }
};

TEST(StartupLoad, DecodingOnWorkersGivesTheSameDatabaseAsReadingInOrder) {
    std::vector<EntryShot> inOrder;
    // Zero, reading in order, has to come first: its result is the yardstick for the other two
    // settings.
    for (int workers : {0, -1, 3}) {
        SCOPED_TRACE(workers);
        DecodeWorkers setting(workers);
        GameHarness h;
        StartAndLoad(h);
        const std::vector<EntryShot> shots = ShootDatabase();
        if (workers == 0) {
            inOrder = shots;
            continue;
        }
        // Asserted before the loop, which indexes both lists with one counter.
        ASSERT_EQ(shots.size(), inOrder.size());
        for (size_t i = 0; i < shots.size(); ++i)
            EXPECT_TRUE(shots[i] == inOrder[i]) << "entry " << i << " " << shots[i].name;
        EXPECT_EQ(Game->CurrentTScreen, reinterpret_cast<TScreen*>(GameTitleScreen));
    }
}

TEST(StartupLoad, TheDecodeQueueOnWorkersHandsOutInOrderAndStopsEarly) {
    const std::string folder = BuildDir() + "/data/graphics/";
    std::vector<std::string> paths;
    for (const ImageRegistration& r : ImageRegistrations())
        if (r.kind != ImageRegistrationKind::Registered && paths.size() < 40)
            paths.push_back(folder + ImageFileName(r.name));
    // One missing file goes in near the front and one at the very end, which makes 42 paths. A
    // failed decode must keep its place in the order and must not hold up those behind it.
    paths.insert(paths.begin() + 3, folder + "nosuchpicture.png");
    paths.push_back(folder + "nosuchpicture2.png");
    // Pairs of worker count and window, from several workers down to none at all; the order and
    // the results have to be the same for each.
    for (const auto& [workers, window] : {std::pair{3, size_t(2)}, {1, size_t(1)}, {0, size_t(0)}}) {
        SCOPED_TRACE(workers);
        TPictureDecodeQueue queue(paths, workers, window);
        for (const std::string& path : paths) {
            auto [got, pixels] = queue.Next();
            EXPECT_EQ(got, path);
            // A file that cannot be read comes back as its path without pixels, so it is the
            // caller that decides whether this is fatal.
            EXPECT_EQ(pixels.has_value(), path.find("nosuch") == std::string::npos) << path;
        }
        EXPECT_TRUE(queue.Next().first.empty()) << "nothing after the last";
    }
    // Dropped with most pictures not taken: the workers stop.
    TPictureDecodeQueue early(paths, 4, 3);
    // The other 41 paths are still waiting when the queue goes out of scope, so the test can
    // finish only if the destructor ends the workers.
    EXPECT_EQ(early.Next().first, paths[0]);
}

TEST(StartupLoad, OfSeveralMissingPicturesTheFirstRegisteredIsReported) {
    // The sets are sorted by name, but the report follows registration order: in the last row
    // catanimmeow2.png sorts first, yet magicCloudRain1.png is the one named.
    const struct {
        std::set<std::string> missing; // below data/graphics/
        std::string first;
        const char* message;
    } cases[] = {
        {{"background.png", "puddle.png", "magicCloudRain1.png"}, "background.png", "Error loading bitmap "},
        {{"magicCloudRain2.png", "customer05.png"}, "customer05.png", "Error loading bitmap "},
        {{"catanimmeow2.png", "magicCloudRain1.png"}, "magicCloudRain1.png", "Error loading anim bitmap "},
    };
    for (const auto& c : cases) {
        std::set<std::string> files;
        for (const std::string& f : c.missing)
            files.insert("graphics/" + f);
        DataCopy data(files);
        // The same copy serves both settings, so decoding on workers must name the same file as
        // reading in order, whichever worker meets a missing one first.
        for (int workers : {-1, 0}) {
            SCOPED_TRACE(c.first + (workers ? " on workers" : " in order"));
            DecodeWorkers setting(workers);
            GameHarness h;
            TGame::DataPrefixOverride = data.Prefix();
            // Start has to succeed: these pictures are read in the first frame, not in set-up.
            ASSERT_TRUE(h.Start());
            h.Ticks(1);
            EXPECT_FALSE(h.running);
            // Shown once, with the start-up stage in brackets before it.
            ASSERT_EQ(h.Messages.size(), 1u);
            const std::string expected =
                ") " + std::string(c.message) + data.Prefix() + "data/graphics/" + c.first;
            EXPECT_TRUE(h.Messages[0].ends_with(expected)) << h.Messages[0];
        }
    }
}

TEST(StartupLoad, AMissingLazyPictureIsFatalOnlyWhenFirstDrawn) {
    DataCopy data("graphics/tips01.png");
    GameHarness h;
    TGame::DataPrefixOverride = data.Prefix();
    // The whole load passes with the file absent, since a lazy registration does not open it.
    StartAndLoad(h);
    EXPECT_EQ(Game->CurrentTScreen, reinterpret_cast<TScreen*>(GameTitleScreen));
    EXPECT_TRUE(h.Messages.empty());
    const std::string expected = "Error loading bitmap " + data.Prefix() + "data/graphics/tips01.png";
    // Draw is called straight from the test, so the exception arrives here with the loader's plain
    // message and no stage in brackets. Reaching the line after the draw means nothing was thrown.
    try {
        GameImages->tips1->Draw(512, 384);
        ADD_FAILURE() << "drawing a missing picture did not fail";
    } catch (const TFatalError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

TEST(StartupLoad, ScreenshotsOfTheLoadingScreenAndTheTitleBackdrop) {
    GameHarness h;
    // No tick follows yet: the first frame would run the real load and leave the loading screen
    // behind.
    ASSERT_TRUE(h.Start());
    // The loading screen part way through, set up as the first frame does.
    GameLoadingScreen->SpecialLoad("", "loadingbar.png", "");
    GameLoadingScreen->LoadingBar.Centre(ScreenHeight / 2 + 200);
    GameLoadingScreen->LoadingBar.Mode = 1;
    // With 45 steps, the 20 taken below leave the bar short of its end, so Finished must still be
    // false.
    GameLoadingScreen->SetSteps(45);
    GameLoadingScreen->CustomDrawFunction = DrawLoadingBackground;
    for (int i = 0; i < 20; ++i)
        GameLoadingScreen->Progress();
    EXPECT_FALSE(GameLoadingScreen->Finished);
    const plat::Pixmap loading = DrawAndGrab([] { GameLoadingScreen->Draw(); });
    EXPECT_TRUE(plat::SavePng(loading, ShotPath("loading_screen.png")));
    // The background covers the screen: no black pixel is left.
    for (int y = 0; y < loading.height; y += 16)
        for (int x = 0; x < loading.width; x += 16) {
            // Looks at one pixel in every 16 by 16 block. DrawAndGrab cleared the screen to black,
            // so a spot the background misses has a colour sum of 0; alpha is left out of the sum.
            const uint8_t* c = loading.At(x, y);
            ASSERT_GT(c[0] + c[1] + c[2], 0) << x << "," << y;
        }

    // Only now does the real load run, which the title backdrop needs for its pictures.
    h.Ticks(1);
    ASSERT_TRUE(h.running);
    const plat::Pixmap title = DrawAndGrab([] { DrawTitleBackdrop(); });
    EXPECT_TRUE(plat::SavePng(title, ShotPath("title_backdrop.png")));
    EXPECT_NE(title.rgba, loading.rgba);
}

} // namespace
