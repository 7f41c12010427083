// Paints the placeholder pictures of the game into the data folder: every
// picture the game's image tables name, at the size the game draws it.
//
//   zf-make-art [--data DIR] [--stamp FILE] [--jobs N] [--only PATTERN]
//
// DIR defaults to "data" beside the executable. The same build always writes
// the same bytes; nothing is downloaded.
#include "platform/files.h"
#include "platform/pixmap.h"
#include "tools/art_catalog.h"
#include "tools/art_render.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Only these two spellings count; a file with another ending is saved as PNG.
bool EndsWithJpg(const std::string& file) {
    return file.size() > 4 &&
           (file.compare(file.size() - 4, 4, ".jpg") == 0 || file.compare(file.size() - 4, 4, ".JPG") == 0);
}

int Usage() {
    std::fprintf(stderr, "usage: zf-make-art [--data DIR] [--stamp FILE] [--jobs N] [--only PATTERN]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path data = fs::absolute(fs::path(argv[0])).parent_path() / "data";
    std::string stamp, only;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The cap
    // of 8 applies to this default, not to --jobs.
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    art::FontFiles fonts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches no branch and ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue)
            data = argv[++i];
        else if (arg == "--stamp" && hasValue)
            stamp = argv[++i];
        else if (arg == "--only" && hasValue)
            only = argv[++i];
        else if (arg == "--jobs" && hasValue)
            threads = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--emoji-font" && hasValue)
            fonts.emoji = argv[++i];
        else if (arg == "--sans-font" && hasValue)
            fonts.sans = argv[++i];
        else if (arg == "--bold-font" && hasValue)
            fonts.bold = argv[++i];
        else
            return Usage();
    }
    std::string error;
    // Glyphs are set up before the workers start, and a failure stops the run before it makes a
    // folder.
    if (!art::InitGlyphs(fonts, &error)) {
        std::fprintf(stderr, "zf-make-art: %s\n", error.c_str());
        return 1;
    }

    std::vector<art::PictureJob> jobs = art::BuildJobs();
    // The pattern is held against the job's name, not its file. If nothing matches, the run can
    // still end with success and 0 pictures.
    if (!only.empty())
        std::erase_if(jobs, [&](const art::PictureJob& j) { return !art::GlobMatch(only, j.name); });
    for (const char* folder : {"graphics", "menus", "resources"}) {
        std::error_code ec;
        fs::create_directories(data / folder, ec);
        if (ec) {
            std::fprintf(stderr, "zf-make-art: cannot create %s: %s\n", (data / folder).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    // Each picture depends only on its name, so the order of the workers
    // does not change a byte.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex report;
    const auto work = [&] {
        // Each index goes to one worker, and a worker stops at the first index past the end. With
        // three jobs and two threads, whoever finishes first takes the third.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const art::PictureJob& job = jobs[i];
            const plat::Pixmap pixels = art::PaintJob(job);
            const std::string path = (data / art::JobPath(job)).string();
            const bool ok =
                EndsWithJpg(job.file) ? plat::SaveJpeg(pixels, path, 92) : plat::SavePng(pixels, path);
            // A failed picture is counted and the worker goes on, so one run names each file it
            // could not write.
            if (!ok) {
                std::lock_guard<std::mutex> guard(report);
                std::fprintf(stderr, "zf-make-art: cannot write %s\n", path.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread works too; --jobs 1 adds no thread. The joins must come
    // before failures is read and before the locals that work refers to go away.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Leaves before the stamp is written, so a new stamp means that all chosen pictures were
    // saved.
    if (failures > 0) return 1;

    if (!stamp.empty()) {
        const std::string text = std::to_string(jobs.size()) + " pictures\n";
        if (!plat::WriteFileAtomic(stamp, text, 0644)) {
            std::fprintf(stderr, "zf-make-art: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    std::printf("zf-make-art: %zu pictures in %s\n", jobs.size(), data.c_str());
    return 0;
}
