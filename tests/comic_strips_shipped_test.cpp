// The shipped comic strips and texts over the built data set, and what the
// last campaign strip does to the unlocks and the high-score tables.
#include "core/game_globals.h"
#include "core/high_scores.h"
#include "core/image_catalogue.h"
#include "core/profile.h"
#include "core/text_format.h"
#include "framework/logic_time.h"
#include "framework/text_lines.h"
#include "frontend/comic_strip_screen.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "support/frontend_fixture.h"

#include <array>
#include <filesystem>

namespace {

// Parses the strip scripts a second time with a small reader of its own, so the loaded scenes can
// be held against the raw fields instead of against what the loader made of them.
class ShippedStrips : public FrontendFixture {
protected:
    // The OBJECT lines of the script that belong to a scene, in order.
    static std::vector<std::vector<std::string>> ObjectLines(int n) {
        std::vector<std::vector<std::string>> lines;
        // Once the first SCENENAME has been seen the flag stays set. OBJECT lines before it are
        // skipped, and the rest form one flat list over all scenes, which the strip test walks
        // with a single running index.
        bool inScene = false;
        for (const std::string& line :
             SplitTextLines(PakFiles->GetText("comic" + std::to_string(n) + ".dat"))) {
            const auto parts = SplitByEquals(line);
            // Without a second part there is no value, and parts[1] below would be out of range.
            if (parts.size() < 2) continue;
            const std::string key = StringToUpper(parts[0]);
            inScene = inScene || key == "SCENENAME";
            if (key == "OBJECT" && inScene) lines.push_back(SplitByComma(parts[1]));
        }
        return lines;
    }
    // Phase lengths are kept in frames, while sound lengths are compared in milliseconds.
    static int Ms(const TAnimation& a, int phase) {
        return CalcMilliSecsFromFrames(int(a.Length[size_t(phase)]));
    }
};

TEST_F(ShippedStrips, EveryStripFindsItsDataKeepsItsBubblesOnScreenAndEndsUnattended) {
    // The comma operator draws each picture off screen first and only then reads its image, so the
    // size is not asked for before a first draw. tw and lh are the tile sizes from which the
    // bubble boxes below are computed.
    const int tw = (GameImages->bubbleTop->Draw(-100, -100), GameImages->bubbleTop->image->w);
    const int lh = (GameImages->bubbleLeft->Draw(-100, -100), GameImages->bubbleLeft->image->h);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("strip " + std::to_string(n));
        ComicStripScreen->Init(n);
        ComicStripScreen->ReturnScreen = TComicStripScreen::ComicReturnNextScreen;
        TComicStrip& strip = *ComicStripScreen->ComicStrip;
        // Strip 10 may consist of a single scene; the others need at least two, and none may have
        // more than four.
        ASSERT_GE(strip.StripScenes->size(), n == 10 ? 1u : 2u);
        ASSERT_LE(strip.StripScenes->size(), 4u);
        const auto lines = ObjectLines(n);
        // i runs on across the scenes because ObjectLines does not split its result by scene. It
        // has to match the loaded objects one for one and in the same order.
        size_t i = 0, bubbles = 0;
        for (const auto& scene : *strip.StripScenes) {
            // This has to be an ASSERT, since the animation is dereferenced right below.
            ASSERT_TRUE(scene->SceneAnimation) << scene->Name << ": every scene ends by itself";
            const int sceneMs = Ms(*scene->SceneAnimation, 0);
            for (const auto& o : scene->StripSceneObjects) {
                ASSERT_LT(i, lines.size());
                const auto& f = lines[i++];
                // A script field is filled exactly when the object has the matching part: field 2
                // for the picture, field 13 for the picture animation. A picture that was named
                // but not found shows up as a filled field with a null pointer.
                EXPECT_EQ(o->Image != nullptr, !f[2].empty()) << o->Name << ": picture " << f[2];
                EXPECT_EQ(o->ImageAnimation != nullptr, !f[13].empty()) << o->Name;
                if (!o->TalkBubble) continue;
                ++bubbles;
                const TTalkBubble& b = *o->TalkBubble;
                EXPECT_FALSE(b.Text.empty()) << f[17];
                ASSERT_TRUE(b.VoSound) << f[23];
                // Phases 2 and 3 are read below, so the phase count is settled first.
                ASSERT_TRUE(o->ObjectAnimation && o->ObjectAnimation->TotalPhases == 4) << o->Name;
                const TAnimation& a = *o->ObjectAnimation;
                // The voice has the length of phases 2 and 3 together. With phases of 3000 and 500
                // ms, a sound of 3500 ms passes and one of 3501 ms fails.
                EXPECT_LE(plat::SoundLength(*b.VoSound->sound), Ms(a, 2) + Ms(a, 3))
                    << f[23] << ": ends in time";
                EXPECT_LE(int(TotalPhasesLength(&a)), sceneMs) << f[17] << ": gone before its scene ends";
                // The box is the tiled area plus its rim: 8 to the left, 12 to the right, 12 above
                // and 32 below. With X = 100 and three tiles of 20, it reaches from 92 to 172.
                float left = b.X - 8, right = b.X + 12 + float(b.CountHorizontal * tw);
                float top = b.Y - 12, bottom = b.Y + float(b.CountVertical * lh) + 32;
                // Zero tiles across means text without a box. It is centred on X, so its width
                // comes from the font, and it is taken as 25 high.
                if (b.CountHorizontal == 0) {
                    const float w = float(Font25->StringWidth(b.Text));
                    left = b.X - w / 2, right = b.X + w / 2, top = b.Y, bottom = b.Y + 25;
                }
                EXPECT_GE(left, 0) << f[17];
                EXPECT_LE(right, 1024) << f[17];
                // With the top border shown, the first 120 rows are taken and the bubble has to
                // start below them.
                EXPECT_GE(top, scene->ShowTopBorder ? 120 : 0) << f[17];
                EXPECT_LE(bottom, 648) << f[17];
            }
        }
        // A script line left over would mean an object that the loader dropped.
        EXPECT_EQ(i, lines.size());
        EXPECT_GE(bubbles, 1u);
        int ticks = 0;
        // No input is given, so the strip has to end by its own timing. The tick limit stops a
        // strip that never ends from hanging the test run.
        while (!strip.Ended() && ticks < 60 * kLogicTicksPerSecond) {
            strip.Logic();
            ++ticks;
        }
        EXPECT_TRUE(strip.Ended()) << "within 60 s";
        // A fade or a screen change left by this strip must not carry over into the next Init.
        if (Game->GameFade.Active) Game->GameFade.Finish();
        Game->DestinationTScreen = nullptr;
    }
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(h.Messages.empty()) << h.Messages.front();
}

TEST_F(ShippedStrips, TheTextsOfTheMapAndTheRankingResolve) {
    for (int n = 1; n <= 8; ++n) {
        const std::string text = GameText->FindString("Chapter " + std::to_string(n) + " Description");
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_EQ(text.find('\n'), std::string::npos) << n << ": one line";
        // Inside the text box and clear of the buttons at either end of it.
        EXPECT_LE(Font25->StringWidth(text), 620) << n << ": " << text;
    }
    std::vector<std::string> keys = {"Map Chapter Field", "Farm Ranking Heading", "Rankings Worth",
                                     "Competition Rank Name Pemmy", "Competition Rank Text Pemmy"};
    for (int n = 1; n <= 7; ++n) {
        keys.push_back("Competition Rank Name " + std::to_string(n));
        keys.push_back("Competition Rank Text " + std::to_string(n));
    }
    for (const std::string& key : keys)
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
}

TEST_F(ShippedStrips, EachStripPlaysItsMusic) {
    for (auto [n, music] :
         {std::pair{1, "comic.ogg"}, std::pair{9, "comic.ogg"}, std::pair{10, "screens.ogg"}}) {
        ComicStripScreen->Init(n);
        // Init selects the strip, so it has to come before Load; the music name is checked after
        // both.
        ComicStripScreen->Load();
        EXPECT_EQ(Game->MusicFileName, music) << n;
    }
}

// The last campaign strip enters the player's money in the mode's table.
class LastStrip : public FrontendFixture {
protected:
    void SetUp() override {
        // The base class goes first because the table pointers are copied as they stand at this
        // moment. Replacing the globals later would leave stale pointers in Tables.
        FrontendFixture::SetUp();
        Tables = {HighScoresRelaxed, HighScoresNormal, HighScoresExpert};
    }
    std::array<TZindleFarmHighScoreList*, 3> Tables{}; // of relaxed, normal and expert mode
    std::vector<uint8_t> Bytes(const TZindleFarmHighScoreList& t) {
        // A file that cannot be read counts as empty instead of stopping the test.
        return plat::ReadFileBytes(t.filepath).value_or(std::vector<uint8_t>{});
    }
};

TEST_F(LastStrip, UnlocksAndEntersTheMoneyOfRelaxedNormalAndExpertOnly) {
    const char* defaults[] = {"Zindle", "Marigold", "Bramble", "Clover",  "Juniper",
                              "Hazel",  "Rosemary", "Basil",   "Thistle", "Poppy"};
    struct Case {
        int mode, money;
        int table; // -1: none changes
    };
    // For modes 0 to 2 the mode is also the index of its table. Modes 3 and 4 enter nothing, and
    // neither does a player with no money, even in normal mode.
    const Case cases[] = {{0, 5000, 0}, {1, 5000, 1}, {2, 5000, 2}, {3, 5000, -1}, {4, 5000, -1}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", money " + std::to_string(c.money));
        for (TZindleFarmHighScoreList* t : Tables) {
            // With the file gone, Load starts each case from the defaults, so an entry made by the
            // case before cannot be mistaken for a new one.
            std::filesystem::remove(t->filepath);
            t->Load();
        }
        // The normal table stands for all three below, which works only while their default files
        // are equal byte for byte.
        const std::vector<uint8_t> fresh = Bytes(*HighScoresNormal);
        CurrentPlayer->Name = "Anna";
        CurrentSaveData->gameType = c.mode;
        // The unlocks are cleared so that those found after Init must come from this case.
        CurrentSaveData->unlockedExtraMode = 0;
        CurrentSaveData->UnlockedComicStrips = {};
        Progress().Score = c.money;
        // Init alone does the unlocking and the entry; no Logic call follows.
        ComicStripScreen->Init(9);
        // The array counts from zero: strip 9 is at index 8 and strip 10 at index 9. Index 0 shows
        // that the earlier strips are not opened along with them.
        EXPECT_EQ(CurrentSaveData->UnlockedComicStrips[8], 1);
        EXPECT_EQ(CurrentSaveData->UnlockedComicStrips[9], 1);
        EXPECT_EQ(CurrentSaveData->unlockedExtraMode, 1);
        EXPECT_EQ(CurrentSaveData->UnlockedComicStrips[0], 0);
        for (int t = 0; t < 3; ++t) {
            const std::vector<uint8_t> file = Bytes(*Tables[t]);
            if (t != c.table) {
                EXPECT_EQ(file, fresh) << "table " << t << " untouched";
                continue;
            }
            // "Anna" shifted by 0x81, the end of the name, 5000 little-endian.
            const std::vector<uint8_t> first = {0xC2, 0xEF, 0xEF, 0xE2, 0x00, 0x88, 0x13, 0x00, 0x00};
            // Guards the range built from begin() below. In the expected bytes 'A' is 0x41 and
            // becomes 0xC2, and 5000 is 0x1388, stored as 88 13 00 00.
            ASSERT_GT(file.size(), first.size());
            EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(first.size())), first);
            const auto entries = TZindleFarmHighScoreList::Decode(file);
            // The table keeps its ten places: the new entry comes first, so entry k has to be
            // default k - 1, up to the ninth default at k = 9.
            ASSERT_EQ(entries.size(), 10u);
            size_t k = 0;
            for (const auto& e : entries) {
                if (k > 0) {
                    EXPECT_EQ(e.Name, defaults[k - 1]) << "the tenth default drops out";
                }
                ++k;
            }
        }
    }
}

} // namespace
