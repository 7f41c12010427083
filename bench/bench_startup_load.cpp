// The whole start-up load of the built data set (set-up, then the first
// frame, which decodes every eagerly loaded picture and every sound), beside
// a bare libpng decode of the same picture files and our own decoder over
// them. The load reports the process's peak resident memory afterwards.
//
// libpng is called directly here, and only here outside platform/, because
// the point is to compare against it.
#include "core/image_registry.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Every picture file the start-up load decodes (not the lazy ones).
std::vector<std::string> EagerPictureFiles() {
    const std::string data = BuildDir() + "/data/";
    std::vector<std::string> files;
    for (const StartupImage& s : StartupImages())
        files.push_back(data + std::string(ImageFolderName(s.folder)) + "/" + ImageFileName(s.name));
    for (const ImageRegistration& r : ImageRegistrations())
        if (r.kind != ImageRegistrationKind::Registered)
            files.push_back(data + "graphics/" + ImageFileName(r.name));
    for (const char* name : {"graphics/pointer.png", "graphics/paused.png", "graphics/loadingbar.png",
                             "resources/particle1.png", "resources/particle2.png", "resources/credits.png"})
        files.push_back(data + name);
    return files;
}

std::vector<std::vector<uint8_t>> ReadAll(const std::vector<std::string>& files, bool pngOnly) {
    std::vector<std::vector<uint8_t>> out;
    for (const std::string& f : files) {
        if (pngOnly && plat::ExtractExt(f) != "png") continue;
        if (auto bytes = plat::ReadFileBytes(f)) out.push_back(std::move(*bytes));
    }
    return out;
}

void BM_StartupLoad(benchmark::State& state) {
    int pictures = 0;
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
        pictures = int(EagerPictureFiles().size());
        state.counters["peak_rss_MB"] = PeakRssMegabytes();
        h.Stop();
    }
    state.counters["eager_pictures"] = pictures;
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same PNG files decoded to RGBA straight from memory with libpng's
// simplified API (the JPEG sky is left out).
void BM_BareLibpngDecode(benchmark::State& state) {
    const auto files = ReadAll(EagerPictureFiles(), true);
    if (files.empty()) {
        state.SkipWithError("no pictures (is the data set built?)");
        return;
    }
    std::vector<uint8_t> pixels;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, f.data(), f.size())) continue;
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            bytes += pixels.size();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);

// Our decoder over the same PNG files, for the cost of the layer itself.
void BM_PlatformDecode(benchmark::State& state) {
    const auto files = ReadAll(EagerPictureFiles(), true);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            auto p = plat::DecodeImage(f);
            if (p) bytes += p->rgba.size();
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_PlatformDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Headless, and the data set beside the bench folder unless told otherwise.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("ZF_BUILD_DIR", (plat::ExecutableFolder() + "..").c_str(), 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
