// The rodents and the cat in the farm play's saved section: byte for byte,
// load then save alike, links by key and index, and records that cannot be
// trusted.
#include "core/corrupt_save.h"
#include "farm/cat.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/farm_fixtures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// Writes the farm into a fresh writer, so the offsets worked out below count from the first byte
// of the farm's own section.
std::vector<uint8_t> SectionOf(TFarmplay& farm) {
    plat::ByteWriter w;
    farm.Save(&w);
    return w.Bytes();
}

// Takes the bytes by value, so the caller's good copy stays whole while one field is overwritten
// in place. The type of the value sets how many bytes change, which is why the cases below write
// int32_t and 10001.0f explicitly. There is no bounds check: at plus the size of the value must
// lie inside the section.
template <class T>
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

class PestsSection : public FarmTest {
protected:
    // Five plots (keys 0000-0004) and a barn (0005); rodent 0 runs to plot
    // 0004, rodent 1 still waits, the cat chases the chased-index rodent.
    void Build(int chased) {
        StartLevel({});
        // A fixed seed makes any random draws repeat, so two builds differ only by what the chased
        // argument changes and the golden file can match.
        plat::SeedRnd(7);
        for (int i = 0; i < 5; ++i) {
            auto plot =
                std::dynamic_pointer_cast<TSoil>(Map().AddObject(objTypeSoil, float(2 + 3 * i), 20, 0));
            plot->plant = plantFlower;
            plots.push_back(plot);
        }
        Map().AddObject(objTypeBarn, 19, 6, 0);
        auto running = std::make_shared<TRodent>();
        running->Init(1000, 2000);
        running->rodentTimer.reset();
        running->targetSoil = plots[4];
        running->rodentState = TRodent::rodentStateRunning;
        // The broken link test looks for this -50 again to show that the rodent has not been
        // moved.
        running->sx = -50;
        running->sy = running->ty = plots[4]->sy;
        running->tx = plots[4]->sx;
        running->SetAnimation(running->animRunRight);
        for (int t = 0; t < 7; ++t)
            running->currentAnim->Logic();
        // Set so that the load test can see the mark come back as 0.
        running->chasedByPemmy = 1;
        auto waiting = std::make_shared<TRodent>();
        waiting->Init(15000, 45000);
        // The order matters: the running rodent has index 0 and the waiting one index 1, and the
        // tests reach them through front() and back().
        Farm().rodents = {running, waiting};
        Farm().cat = std::make_shared<TCat>();
        Farm().cat->Init();
        auto target = chased == 0 ? running : waiting;
        Farm().cat->SetStateRunning(target->sx, target->sy, 0);
        Farm().cat->rodentTarget = target;
    }
    // Where the first rodent's record starts.
    size_t FirstRodent() {
        // A default farm gives the length of everything before the rodents plus the three 4-byte
        // values that close the section. If that came to 100 bytes, the first rodent would start
        // at 88.
        TFarmplay bare;
        const size_t size = SectionOf(bare).size();
        return size - 3 * 4; // before the cat, quest and wave flags
    }
    // Saves the cat alone to learn its length, then counts back from the end over the two 4-byte
    // flags that follow it. It uses the fixture's present cat and rodents, so call it while the
    // farm that produced the bytes is still standing.
    size_t CatRecord(const std::vector<uint8_t>& bytes) {
        plat::ByteWriter w;
        Farm().cat->Save(&w, Farm().rodents);
        return bytes.size() - 8 - w.Bytes().size();
    }

    std::vector<std::shared_ptr<TSoil>> plots;
};

TEST_F(PestsSection, TwoRodentsAndAChasingCatByteForByte) {
    Build(0);
    const std::vector<uint8_t> bytes = SectionOf(Farm());
    EXPECT_TRUE(MatchesGoldenBytes(bytes, "farm_play_rodents_and_cat.bin"));
    const size_t first = FirstRodent();
    // Offsets count from the start of the rodent's record. The animation number at 40 is the same
    // field that the corrupt cases patch.
    EXPECT_EQ(bytes[first + 40], TRodent::animIdRunRight);
    EXPECT_EQ(bytes[first + 44], 1) << "its animation's record follows";
    // The end of the literal is moved back by one to leave out its terminating zero, so exactly
    // the four key characters are searched for.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin("0004"), std::end("0004") - 1), bytes.end());
    // Copied to a local so that its four bytes have an address to search by. The waiting rodent
    // has no plot and must have written this flag.
    const int noPlot = TRodent::noPlotFlag;
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&noPlot),
                          reinterpret_cast<const uint8_t*>(&noPlot) + 4),
              bytes.end());

    // Loaded again the chase goes on after the same rodent, its broom mark
    // gone, and the plot it runs to already holds it.
    Farm().rodents.clear();
    Farm().cat.reset();
    // Build never sets this link, and clearing it makes sure that the rodent found here after the
    // load was put there by Load.
    plots[4]->rodent.reset();
    plat::ByteReader r(bytes);
    Farm().Load(&r);
    // A record read with the wrong length would leave the reader short of the end or past it.
    EXPECT_TRUE(r.Eof());
    ASSERT_EQ(Farm().rodents.size(), 2u);
    const auto rodent = Farm().rodents.front();
    EXPECT_EQ(Farm().cat->rodentTarget.lock(), rodent);
    EXPECT_EQ(rodent->chasedByPemmy, 0);
    EXPECT_EQ(rodent->targetSoil.lock(), plots[4]);
    EXPECT_EQ(plots[4]->rodent, rodent);
    EXPECT_EQ(rodent->GetCurrentAnimID(), TRodent::animIdRunRight);
    EXPECT_EQ(Farm().rodents.back()->targetSoil.lock(), nullptr);
    // The mark was 1 at the first save and is 0 now, yet the bytes agree, so it takes no part in
    // the section.
    EXPECT_EQ(SectionOf(Farm()), bytes);
    Farm().cat->Logic();
    EXPECT_EQ(Farm().cat->rodentTarget.lock(), rodent);
}

TEST_F(PestsSection, BrokenLinksLoadWithoutATarget) {
    Build(1);
    const std::vector<uint8_t> chasingSecond = SectionOf(Farm());
    Build(0);
    const std::vector<uint8_t> good = SectionOf(Farm());
    ASSERT_EQ(good.size(), chasingSecond.size());
    // The two sections differ where the cat's target does. The last difference wins, and rounding
    // down to a multiple of four gives the start of its integer: a difference at byte 203 yields
    // 200. Zero means that none was found.
    size_t index = 0;
    for (size_t i = 0; i < good.size(); ++i)
        if (good[i] != chasingSecond[i]) index = i & ~size_t(3);
    ASSERT_NE(index, 0u);
    const auto key = size_t(std::search(good.begin(), good.end(), std::begin("0004"), std::end("0004") - 1) -
                            good.begin());

    // Each patch keeps the length, so only the link is wrong. Key 0005 does exist but belongs to a
    // barn, which no rodent can run to.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a key of no object", With(good, key, std::array<char, 4>{'9', '9', '9', '9'})},
        {"a key of the barn", With(good, key, std::array<char, 4>{'0', '0', '0', '5'})},
        {"a cat index of 5 with two rodents", With(good, index, int32_t(5))},
        {"a cat index of -7", With(good, index, int32_t(-7))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(0);
        plat::ByteReader r(c.bytes);
        // A link that leads nowhere is not a corrupt save: the load goes through and only the link
        // is dropped.
        ASSERT_NO_THROW(Farm().Load(&r));
        ASSERT_EQ(Farm().rodents.size(), 2u);
        const auto rodent = Farm().rodents.front();
        // Tells the key cases from the index cases by the bytes themselves: 9999 differs in the
        // first character, 0005 in the fourth, and the index cases still hold 0004.
        if (c.bytes[key] != '0' || c.bytes[key + 3] != '4') {
            EXPECT_EQ(rodent->targetSoil.lock(), nullptr);
            EXPECT_EQ(rodent->rodentState, TRodent::rodentStateRunOffScreen) << "leaves from where it stands";
            EXPECT_FLOAT_EQ(rodent->sx, -50);
            for (const auto& plot : plots)
                EXPECT_EQ(plot->rodent, nullptr) << "no plot touched";
        } else {
            EXPECT_EQ(Farm().cat->rodentTarget.lock(), nullptr);
        }
        // Nothing is checked here; the ticks show that cat and rodents can go on without their
        // target.
        for (int t = 0; t < 50; ++t) {
            Farm().cat->Logic();
            Farm().LogicRodents();
        }
    }
}

TEST_F(PestsSection, RecordsThatCannotBeTrustedAreACorruptSave) {
    Build(0);
    const std::vector<uint8_t> good = SectionOf(Farm());
    const size_t r = FirstRodent(), c = CatRecord(good);
    const size_t catEnd = good.size() - 8;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a rodent x not a number", With(good, r, nan)},
        {"a rodent target beyond 10000", With(good, r + 8, 10001.0f)},
        {"a rodent column of -1", With(good, r + 16, int32_t(-1))},
        {"a rodent column of 35", With(good, r + 16, int32_t(35))},
        {"a rodent row of 26", With(good, r + 20, int32_t(26))},
        {"a rodent state of 4", With(good, r + 24, int32_t(4))},
        {"a rodent state of -1", With(good, r + 24, int32_t(-1))},
        {"a rodent animation of 3", With(good, r + 40, int32_t(3))},
        {"a cat y that is infinite", With(good, c + 4, std::numeric_limits<float>::infinity())},
        {"a cat state of 6", With(good, c + 16, int32_t(6))},
        {"a previous cat state of -1", With(good, c + 20, int32_t(-1))},
        {"a cat animation of 18", With(good, c + 28, int32_t(18))},
        {"a corner of 4", With(good, catEnd - 20, int32_t(4))},
        {"a last corner of -1", With(good, catEnd - 16, int32_t(-1))},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Build(0);
        // A marker value: it survives only if Load throws before it assigns this field.
        Farm().ClockTickSoundPlayed = 3;
        plat::ByteReader reader(k.bytes);
        EXPECT_THROW(Farm().Load(&reader), TCorruptSaveGame);
        EXPECT_EQ(Farm().ClockTickSoundPlayed, 3) << "nothing changed";
        EXPECT_EQ(plots[4]->rodent, nullptr);
    }
    // The plot flag keeps its rule: 1 a key follows, anything else none.
    const size_t flag =
        size_t(std::search(good.begin(), good.end(), std::begin("0004"), std::end("0004") - 1) -
               good.begin()) -
        4;
    // Flag 7 stands for any value other than 1. The four key characters behind it are cut out as
    // well, since a reader that still took a key would read all later fields four bytes off.
    std::vector<uint8_t> other = With(good, flag, int32_t(7));
    other.erase(other.begin() + long(flag) + 4, other.begin() + long(flag) + 8);
    Build(0);
    plat::ByteReader reader(other);
    ASSERT_NO_THROW(Farm().Load(&reader));
    EXPECT_EQ(Farm().rodents.front()->targetSoil.lock(), nullptr);
}

} // namespace
