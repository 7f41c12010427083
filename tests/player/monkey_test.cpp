// The monkey over the real game: whatever it reaches, the game neither
// crashes nor reports an error, its heap stays flat, and every file it leaves
// in the player's folder loads again.
#include "core/profile.h"
#include "core/profile_files.h"
#include "core/save_data.h"
#include "framework/game.h"
#include "player/monkey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both give the fallback; text that does not start with a number gives
// 0.
int64_t EnvInt(const char* name, int64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

// The player's folder carried from one run of the game to the next.
class CarriedFolder {
public:
    // Process id and seed in the name keep seeds running side by side out of each other's folder;
    // anything left under the same name is cleared first.
    explicit CarriedFolder(uint64_t seed)
        : path_(fs::temp_directory_path() /
                ("zf-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed))) {
        fs::remove_all(path_);
    }
    ~CarriedFolder() { fs::remove_all(path_); }
    // Replaces the copy instead of merging into it, so a file the game deleted does not come back
    // in the next run.
    void Keep(const GameHarness& from) {
        fs::remove_all(path_);
        if (fs::exists(from.SharedFolder()))
            fs::copy(from.SharedFolder(), path_, fs::copy_options::recursive);
    }
    void Restore(const GameHarness& to) const {
        // Before the first Keep there is nothing to carry, and the game starts with the folder its
        // harness gives it.
        if (!fs::exists(path_)) return;
        fs::create_directories(to.SharedFolder());
        fs::copy(path_, to.SharedFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

private:
    fs::path path_;
};

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    return all;
}

// Every profile in the folder and each of its saved games, loaded as the
// title screen loads them; the messages any of them raised.
std::vector<std::string> LoadEveryFile(const CarriedFolder& folder) {
    // A fresh harness of its own, so the files are judged by a newly started game and not by state
    // left over from the monkey's.
    GameHarness h;
    folder.Restore(h);
    if (!h.Start()) return h.Errors;
    h.Ticks(2);
    const auto names = ListProfiles();
    if (!names) return {"the profiles folder cannot be listed"};
    for (const std::string& name : *names) {
        PlayerSelect(name);
        for (int mode = 0; mode < 5; ++mode) {
            const auto path = ProfileFilePath(Game->ProfilePath, name, TProfileFile::Save, mode);
            if (!path || !fs::exists(*path)) continue;
            // Read before loading, because the Save below writes over this same file.
            const auto before = ReadBytes(*path);
            CurrentSaveData->gameType = mode;
            if (LoadGameFiles() != 1) {
                h.Errors.push_back(*path + " did not load");
                continue;
            }
            // Saved again at once, it is the same file.
            CurrentPlayer->Save();
            if (ReadBytes(*path) != before) {
                h.Errors.push_back(*path + " saves other bytes than it loaded");
                // ZF_MONKEY_KEEP is a path prefix: the two versions land beside each other as
                // PREFIX.before and PREFIX.after for comparing. A later mismatch overwrites the
                // pair.
                if (std::getenv("ZF_MONKEY_KEEP")) {
                    std::ofstream(std::string(std::getenv("ZF_MONKEY_KEEP")) + ".before", std::ios::binary)
                        .write(before.data(), long(before.size()));
                    fs::copy_file(*path, std::string(std::getenv("ZF_MONKEY_KEEP")) + ".after",
                                  fs::copy_options::overwrite_existing);
                }
            }
        }
    }
    // Stopped before the errors are copied out, so those raised while leaving are returned too.
    h.Stop(0);
    return h.Errors;
}

// Four logic ticks to a drawn frame, as a 60-Hz display has it.
constexpr int kMsPerPass = 20;
// PlayerInput counts passes while this test counts logic ticks of 5 ms, so its counts are
// multiplied by this: 20 / 5 = 4, and 25,000 ticks are 6,250 passes.
constexpr int kTicksPerPass = kMsPerPass / 5;

class MonkeyRun : public ::testing::TestWithParam<uint64_t> {};

// The monkey may quit the game, so one test is a series of games that share a tick budget. Each
// game gets the folder the one before it left, which means later games also start from files
// written under random input.
TEST_P(MonkeyRun, NothingItDoesBreaksTheGameOrItsFiles) {
    const uint64_t seed = GetParam();
    const int64_t ticks = EnvInt("ZF_MONKEY_TICKS", 25000);
    // At least 1, since a step of 0 would leave nextSample standing still. The default of a fifth
    // of the run gives samples at 5,000, 10,000 and so on up to 25,000.
    const int64_t sampleEvery = std::max<int64_t>(1, EnvInt("ZF_MONKEY_SAMPLE", ticks / 5));
    CarriedFolder folder(seed);
    MonkeyReport report;
    int64_t nextSample = sampleEvery;
    uint64_t runSeed = seed;
    while (report.ticks < ticks && report.failure.empty()) {
        auto h = std::make_unique<GameHarness>();
        h->msPerPass = kMsPerPass;
        folder.Restore(*h);
        if (!h->Start()) {
            report.failure = "start-up failed:\n" + Joined(h->Messages);
            break;
        }
        // Both are declared after h and so destroyed before it: the monkey unhooks its button
        // observer while the harness still exists.
        PlayerInput in(*h);
        // Each restart takes the next seed; with the same one, the monkey would begin every game
        // with the same random draws.
        Monkey monkey(in, runSeed++);
        std::string screen = CurrentScreenName();
        ++report.screensEntered[screen];
        // in.Tick() starts from 0 in each game, while report.ticks holds the total of the games
        // already finished; only their sum can be held against the budget.
        while (h->running && report.ticks + in.Tick() * kTicksPerPass < ticks) {
            monkey.Act();
            if (const std::string now = CurrentScreenName(); now != screen) {
                screen = now;
                ++report.screensEntered[screen];
                if (report.screenChanges.size() < 40)
                    report.screenChanges.push_back(std::to_string(report.ticks + in.Tick() * kTicksPerPass) +
                                                   " " + screen);
            }
            // Checked between actions, so a sample is taken at the first action's end on or past
            // its mark, not exactly on it.
            if (report.ticks + in.Tick() * kTicksPerPass >= nextSample) {
                report.heapSamples.push_back(HeapInUse());
                nextSample += sampleEvery;
            }
            if (!h->Errors.empty()) {
                report.failure = "at tick " + std::to_string(report.ticks + in.Tick() * kTicksPerPass) +
                                 " on \"" + screen + "\":\n" + Joined(h->Errors);
                Replay{seed, "-", kMsPerPass, 1, in.Events()}.Save(
                    fs::temp_directory_path() / ("zf-monkey-" + std::to_string(seed) + ".replay"));
            }
        }
        report.ticks += in.Tick() * kTicksPerPass;
        if (const char* shot = std::getenv("ZF_MONKEY_SHOT")) h->SaveFrame(shot);
        // A game the monkey quit by itself is no longer running and needs no stop.
        if (h->running) h->Stop(1);
        // Keeps a failure found during play, as it came first.
        if (!h->Errors.empty() && report.failure.empty())
            report.failure = "on leaving:\n" + Joined(h->Errors);
        // Copied after the stop, so that whatever the game writes on leaving is carried along.
        folder.Keep(*h);
        // Ticks left over mean that the game ended before the budget did, so another one will
        // follow.
        if (report.ticks < ticks) ++report.restarts;
    }

    std::cout << "monkey " << seed << ": " << report.ticks << " ticks, " << report.restarts
              << " restarts; screens:";
    for (const auto& [name, n] : report.screensEntered)
        std::cout << ' ' << name << '=' << n;
    std::cout << "\n  heap MB:";
    for (size_t b : report.heapSamples)
        std::cout << ' ' << (b >> 20);
    std::cout << "\n  first screen changes:";
    for (const auto& c : report.screenChanges)
        std::cout << " [" << c << ']';
    std::cout << '\n';

    ASSERT_EQ(report.failure, "");
    // The first screen is counted at start-up, so a second name shows that the monkey got
    // somewhere.
    EXPECT_GE(report.screensEntered.size(), 2u) << "the monkey never left the first screen";
    // Flat: the later half of the samples never climbs well above the earlier.
    if (report.heapSamples.size() >= 4) {
        // With five samples the first two are set against the last three. Fewer than four would
        // leave a half with a single sample.
        const auto half = report.heapSamples.begin() + long(report.heapSamples.size() / 2);
        const size_t early = *std::max_element(report.heapSamples.begin(), half);
        const size_t late = *std::max_element(half, report.heapSamples.end());
        // The later peak may exceed the earlier by a quarter plus 32 MB: an early peak of 40 MB
        // allows 40 + 10 + 32 = 82 MB. The fixed part keeps a small heap from failing over
        // ordinary differences between screens.
        EXPECT_LE(late, early + early / 4 + (32u << 20)) << "the heap grows as the monkey plays";
    }
    const auto problems = LoadEveryFile(folder);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Eight seeds of 25,000 ticks: 200,000 in all, run side by side.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
