// The whole start-up load of the built data set (set-up, then the first
// frame: every sound, every eagerly loaded picture and the 46 loading-bar
// frames), beside its floor: a single-thread decode-and-keep of the same
// picture files, read from disk, the JPEG sky included. The same decode on
// every core is reported beside both. The load reports the process's peak
// resident memory and the decoded size of the eager pictures.
#include "bench_data.h"
#include "core/asset_loading.h"
#include "core/image_registry.h"
#include "framework/picture_decode_queue.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Every picture file the start-up load decodes (not the lazy ones).
std::vector<std::string> EagerPictureFiles() {
    const std::string data = BenchBuildDir() + "/data/";
    std::vector<std::string> files;
    for (const StartupImage& s : StartupImages())
        files.push_back(data + std::string(ImageFolderName(s.folder)) + "/" + ImageFileName(s.name));
    for (const ImageRegistration& r : ImageRegistrations())
        if (r.kind != ImageRegistrationKind::Registered)
            files.push_back(data + "graphics/" + ImageFileName(r.name));
    for (const char* name : {"graphics/pointer.png", "graphics/paused.png", "graphics/loadingbar.png",
                             "resources/particle1.png", "resources/particle2.png", "resources/credits.png"})
        files.push_back(data + name);
    for (const char* name : {"graphics/loadingbarempty.png", "graphics/loadingbarfinal.png"})
        if (plat::FileExists(data + name)) files.push_back(data + name);
    return files;
}

double DecodedMegabytes(const std::vector<plat::Pixmap>& kept) {
    size_t bytes = 0;
    for (const plat::Pixmap& p : kept)
        bytes += p.rgba.size();
    return double(bytes) / (1024.0 * 1024.0);
}

// ZF_STARTUP_WORKERS sets the decode workers of the load (0: none, the
// serial load; unset: one per core), for the peak memory of each.
void BM_StartupLoad(benchmark::State& state) {
    if (const char* workers = std::getenv("ZF_STARTUP_WORKERS")) StartupDecodeWorkers = std::atoi(workers);
    double peak = 0;
    for (auto _ : state) {
        GameHarness h;
        if (!h.Start()) {
            state.SkipWithError("the game did not start (is the data set built?)");
            return;
        }
        h.Ticks(1);
        if (!h.running) {
            state.SkipWithError("the start-up load failed");
            return;
        }
        h.Stop();
        // The game loads once: the first load's peak is the one that counts.
        if (peak == 0) peak = PeakRssMegabytes();
    }
    state.counters["peak_rss_MB"] = peak;
    std::vector<plat::Pixmap> kept;
    for (const std::string& f : EagerPictureFiles())
        if (auto p = plat::LoadPixmapFile(f)) kept.push_back(std::move(*p));
    state.counters["eager_decoded_MB"] = DecodedMegabytes(kept);
    state.counters["files"] = double(kept.size());
}
// First, so that the peak memory is the load's own.
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor a serial loader cannot beat: each file read and decoded in turn
// on one thread, every picture kept to the end as the game keeps them.
void BM_SerialDecodeAndKeep(benchmark::State& state) {
    const auto files = EagerPictureFiles();
    size_t decoded = 0;
    for (auto _ : state) {
        std::vector<plat::Pixmap> kept;
        kept.reserve(files.size());
        for (const std::string& f : files)
            if (auto p = plat::LoadPixmapFile(f)) kept.push_back(std::move(*p));
        decoded = kept.size();
        benchmark::DoNotOptimize(kept.data());
    }
    if (decoded != files.size()) state.SkipWithError("a picture is missing (is the data set built?)");
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_SerialDecodeAndKeep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same files decoded on every core and kept, in order.
void BM_AllCoresDecodeAndKeep(benchmark::State& state) {
    const auto files = EagerPictureFiles();
    for (auto _ : state) {
        TPictureDecodeQueue queue(files, 0, files.size());
        std::vector<plat::Pixmap> kept;
        kept.reserve(files.size());
        for (size_t i = 0; i < files.size(); ++i)
            if (auto p = queue.Next().second) kept.push_back(std::move(*p));
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["threads"] = double(std::max(1u, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_AllCoresDecodeAndKeep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    BenchHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
