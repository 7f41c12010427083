// The farm play's section of the saved game, byte for byte against the
// files in tests/golden/ (ZF_UPDATE_GOLDEN=1 writes them), loaded and saved
// again, and refused whole when it cannot be trusted.
#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "farm/cat.h"
#include "farm/container.h"
#include "farm/rodent.h"
#include "farm_fixture.h"
#include "golden_compare.h"
#include "level_ui/side_quest.h"
#include "platform/files.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Saves a farm section to memory, then checks its bytes, its reloading and its refusal of damaged
// data. SectionOf gives the bytes that the tests compare with stored references, read field by
// field, or patch at known offsets before passing them to TFarmplay::Load. The section is a run of
// 4-byte values in fixed order: state, clock and spell values, the generator timer, three items,
// then the rodents, cat, side quest and wave timer, each behind a count or flag. Because these
// have no fixed size, a change to one field moves the offsets of all that follow.
std::vector<uint8_t> SectionOf(TFarmplay& farm) {
    plat::ByteWriter w;
    farm.Save(&w);
    return w.Bytes();
}

// In updating mode the file is written and nothing is compared, so such a run proves nothing about
// the bytes. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectGolden(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string path = golden::SourceDir() + "/tests/golden/" + name + ".bin";
    if (golden::Updating()) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, bytes));
        return;
    }
    const auto expected = plat::ReadFileBytes(path);
    ASSERT_TRUE(expected) << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    EXPECT_EQ(bytes, *expected) << name;
}

class FarmSection : public FarmTest {
protected:
    // A level under way: a warning shown, the tick sound at 12 s, spell
    // points regenerating for 300 ticks.
    void Playing() {
        StartLevel({});
        Farm().ClockTickSoundPlayed = 12;
        Farm().shownClockWarning = 1;
        Farm().magic->spellPoints = 0.5f;
        // The first call adds a step at once, 0.5 + 0.012 = 0.512, and starts the timer. With the
        // 300 calls after it, 301 ticks are gone from the 2,000.
        Farm().ProcessSpellPoints();
        for (int i = 0; i < 300; ++i)
            Farm().ProcessSpellPoints();
    }
};

// The reads must follow the order of the writes exactly. An item takes 36 bytes: 16 for position
// and goal, then state, carried good, contents and two flags of 4 each. The final Eof check
// catches a field added at the end.
TEST_F(FarmSection, APlayingLevelWithoutCatQuestOrWavesIsLaidOutInOrder) {
    Playing();
    const std::vector<uint8_t> bytes = SectionOf(Farm());
    ExpectGolden(bytes, "farm_play_playing");
    plat::ByteReader r(bytes);
    EXPECT_EQ(r.ReadInt(), 0);  // farm state
    EXPECT_EQ(r.ReadInt(), 12); // the tick sound's second
    EXPECT_FLOAT_EQ(r.ReadFloat(), 0.512f);
    EXPECT_EQ(r.ReadInt(), 1); // warning shown
    EXPECT_EQ(r.ReadInt(), 0); // not finished
    EXPECT_EQ(r.ReadInt(), 1); // the generator timer's record
    EXPECT_EQ(r.ReadInt(), 1); // active
    EXPECT_FLOAT_EQ(r.ReadFloat(), 2000 - 301);
    r.Skip(5 * 4);
    EXPECT_EQ(r.ReadInt(), 1); // one phase
    EXPECT_FLOAT_EQ(r.ReadFloat(), 2000);
    for (int item = 0; item < 3; ++item) {
        r.Skip(4 * 4 + 4);           // position, goal, state
        EXPECT_EQ(r.ReadInt(), 100); // nothing carried
        r.Skip(4 + 4 + 4);           // contents, no goal, no source
    }
    EXPECT_EQ(r.ReadInt(), 0); // rodents
    EXPECT_EQ(r.ReadInt(), 0); // no cat
    EXPECT_EQ(r.ReadInt(), 0); // no side quest
    EXPECT_EQ(r.ReadInt(), 0); // no wave timer
    EXPECT_TRUE(r.Eof());
}

TEST_F(FarmSection, AWaveTimerAndRodentsFollowTheCount) {
    Playing();
    for (int i = 0; i < 2; ++i)
        Farm().rodents.push_back(std::make_shared<TRodent>());
    // 240,000 ms at 5 ms a tick give the phase of 48,000 ticks checked below.
    Farm().rodentsFreeModeCounter = TAnimation::Create(240000);
    Farm().rodentsFreeModeCounter->Start();
    // A fraction is used so that a counter stored as a whole number would be noticed.
    Farm().rodentsFreeModeCounter->Counter = 1234.5f;
    const std::vector<uint8_t> bytes = SectionOf(Farm());
    ExpectGolden(bytes, "farm_play_wave_timer");

    TFarmplay loaded;
    plat::ByteReader r(bytes);
    loaded.Load(&r);
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(loaded.rodents.size(), 2u);
    ASSERT_TRUE(loaded.rodentsFreeModeCounter);
    EXPECT_FLOAT_EQ(loaded.rodentsFreeModeCounter->Counter, 1234.5f);
    EXPECT_FLOAT_EQ(loaded.rodentsFreeModeCounter->PhaseLength(0), 48000);
    // Saving the loaded farm again must give the same bytes, which also covers fields not compared
    // one by one above.
    EXPECT_EQ(SectionOf(loaded), bytes);
}

TEST_F(FarmSection, ALevelSavedInTheShopLoadsAsPlaying) {
    Playing();
    GamePlay->FarmShop.Show();
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateShop);
    const std::vector<uint8_t> bytes = SectionOf(Farm());
    ExpectGolden(bytes, "farm_play_in_shop");
    EXPECT_EQ(bytes[0], TFarmplay::farmStateShop);

    TFarmplay loaded;
    plat::ByteReader r(bytes);
    loaded.Load(&r);
    EXPECT_EQ(loaded.farmState, TFarmplay::farmStatePlaying);
    std::vector<uint8_t> playing = bytes;
    // The state is the first value and stored low byte first, so changing byte 0 is enough to turn
    // the shop state into playing. The rest of the section has to match unchanged.
    playing[0] = 0;
    EXPECT_EQ(SectionOf(loaded), playing);
}

// Goes through the state values one by one: 1, 2, 4, 5, 10 and 11 load as 0, which is playing, and
// the others come back as saved.
TEST_F(FarmSection, OnlyWindowsThatCannotBeRestoredComeBackAsPlaying) {
    for (int state = 0; state < TFarmplay::farmStateCount; ++state) {
        StartLevel({});
        Farm().farmState = state;
        const std::vector<uint8_t> bytes = SectionOf(Farm());
        TFarmplay loaded;
        plat::ByteReader r(bytes);
        loaded.Load(&r);
        const bool dropped =
            state == 1 || state == 2 || state == 4 || state == 5 || state == 10 || state == 11;
        EXPECT_EQ(loaded.farmState, dropped ? 0 : state) << state;
    }
}

TEST_F(FarmSection, ACatAndASideQuestAreReadWhenPresent) {
    Playing();
    Farm().cat = std::make_shared<TCat>();
    Farm().sideQuest = std::make_shared<TSideQuest>();
    const std::vector<uint8_t> bytes = SectionOf(Farm());
    TFarmplay loaded;
    plat::ByteReader r(bytes);
    loaded.Load(&r);
    EXPECT_TRUE(loaded.cat);
    EXPECT_TRUE(loaded.sideQuest);
    // An absent cat leaves the farm's own cat; an absent quest leaves none.
    auto cat = loaded.cat;
    // The lambda starts a new level, which has neither cat nor quest, and saves it. Loading that
    // into the same farm shows the difference: the cat pointer stays, the quest is cleared.
    const std::vector<uint8_t> none = [&] {
        StartLevel({});
        return SectionOf(Farm());
    }();
    plat::ByteReader r2(none);
    loaded.Load(&r2);
    EXPECT_EQ(loaded.cat, cat);
    EXPECT_FALSE(loaded.sideQuest);
}

// Patches the 32-bit value at a byte offset.
template <class T>
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, T value) {
    // Four bytes are copied whatever T is, so the value must be a 4-byte int or float and the
    // offset at least 4 bytes before the end. The vector is passed by value, so the caller's good
    // section stays intact.
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

TEST_F(FarmSection, ASectionThatCannotBeTrustedIsRefusedWhole) {
    Playing();
    for (int i = 0; i < 2; ++i)
        Farm().rodents.push_back(std::make_shared<TRodent>());
    Farm().rodentsFreeModeCounter = TAnimation::Create(1000);
    const std::vector<uint8_t> good = SectionOf(Farm());
    // A rodent that never ran writes 12 ints and floats: no timer, no
    // animation, no plot.
    const size_t rodentBytes = 4 * 12;
    // The five values before the timer take 20 bytes, its record 40 and the three items 108, so
    // the rodent count sits at 168. Two rodents of 48 bytes then put the cat flag at 268.
    const size_t timer = 20, rodents = timer + 4 * 10 + 3 * 36, cat = rodents + 4 + 2 * rodentBytes;
    const size_t waves = cat + 4 * 2;
    // Checks the offsets against the real size, 276 + 4 + 40 = 320 bytes. If the layout changes,
    // the test stops here instead of patching the wrong fields.
    ASSERT_EQ(good.size(), waves + 4 + 4 * 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a farm state of 12", With(good, 0, 12)},
        {"a negative farm state", With(good, 0, -1)},
        {"spell points not a number", With(good, 8, nan)},
        {"infinite spell points", With(good, 8, inf)},
        {"spell points beyond 10000", With(good, 8, 20000.0f)},
        {"a timer flag of 2", With(good, timer, 2)},
        {"a timer of 51 phases", With(good, timer + 4 * 8, 51)},
        {"a timer of -1 phases", With(good, timer + 4 * 8, -1)},
        {"an item's goal flag of 7", With(good, timer + 4 * 10 + 28, 7)},
        {"a rodent count of -1", With(good, rodents, -1)},
        {"a rodent count of 1001", With(good, rodents, 1001)},
        {"a cat flag of 2", With(good, cat, 2)},
        {"a side quest flag of -1", With(good, cat + 4, -1)},
        {"a wave timer flag of 88888", With(good, waves, 88888)},
        {"a wave timer record of 51 phases", With(good, waves + 4 + 4 * 8, 51)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel({});
        // Values that differ from those in the section, so a Load that wrote some fields before
        // throwing would be noticed.
        Farm().farmState = TFarmplay::farmStateAfterLevel;
        Farm().ClockTickSoundPlayed = 3;
        plat::ByteReader r(c.bytes);
        EXPECT_THROW(Farm().Load(&r), TCorruptSaveGame);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel) << "nothing changed";
        EXPECT_EQ(Farm().ClockTickSoundPlayed, 3);
    }
    // Every shorter section ends early.
    for (size_t n = 0; n < good.size(); ++n) {
        StartLevel({});
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        plat::ByteReader r(cut);
        EXPECT_THROW(Farm().Load(&r), TCorruptSaveGame) << n << " bytes";
        EXPECT_TRUE(Farm().rodents.empty());
    }
    // Spell points outside 0..1 are a value, not a crash.
    const std::vector<uint8_t> odd = With(good, 8, 7.5f);
    plat::ByteReader r(odd);
    EXPECT_NO_THROW(Farm().Load(&r));
}

// The phases are 100, 50 and 200 ticks long. After 130 ticks the timer is 30 into the second, so
// CurrentPhase is 1. The 300 ticks that follow go past the total of 350, so both timers are also
// compared after the last phase has run out.
TEST_F(FarmSection, ATimerComesBackFromItsRecordMidPhase) {
    auto timer = TAnimation::Create(500, 1, 0, 1);
    timer->AddPhase(250);
    timer->AddPhase(1000);
    timer->Start();
    for (int i = 0; i < 130; ++i)
        timer->Manage();
    plat::ByteWriter w;
    WriteAnimationState(&w, timer.get());
    WriteAnimationState(&w, nullptr);
    WriteAnimationState(nullptr, timer.get()); // a null stream writes nothing
    plat::ByteReader r(w.Bytes());
    auto back = ReadAnimationState(r);
    EXPECT_FALSE(ReadAnimationState(r)) << "an absent timer";
    EXPECT_TRUE(r.Eof());
    ASSERT_TRUE(back);
    // Compares the whole records, so the settings and phase lengths must survive as well as the
    // position.
    EXPECT_EQ(AnimationToRecord(*back), AnimationToRecord(*timer));
    EXPECT_EQ(back->CurrentPhase, 1);
    for (int i = 0; i < 300; ++i) {
        timer->Manage();
        back->Manage();
    }
    EXPECT_EQ(back->CurrentPhase, timer->CurrentPhase);
    EXPECT_FLOAT_EQ(back->GetRatio(), timer->GetRatio());
}

} // namespace
