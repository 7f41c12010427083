/*
 * Turns a picture into a test result that carries its own explanation. Matches builds the
 * reference's path from SourceDir, then either writes the file, when Updating says so, or loads it
 * and counts the channels that differ. All settings are read from the environment on each call, so
 * nothing is kept between comparisons.
 */
#pragma once
// Compares a drawn picture with a reference PNG under tests/golden/. With
// ZF_UPDATE_GOLDEN=1 in the environment the reference is written instead.
#include "platform/pixmap.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace golden {

// The environment wins over the path compiled in, and the current folder is the last resort.
inline std::string SourceDir() {
    if (const char* dir = std::getenv("ZF_SOURCE_DIR")) return dir;
#ifdef ZF_SOURCE_DIR_DEFAULT
    return ZF_SOURCE_DIR_DEFAULT;
#else
    return ".";
#endif
}

inline bool Updating() {
    const char* v = std::getenv("ZF_UPDATE_GOLDEN");
    // The variable may be unset, so the pointer is tested before a string is made from it. Values
    // other than exactly "1" leave the references alone.
    return v && std::string(v) == "1";
}

// Every channel within tolerance of the reference. A mismatch leaves the
// drawn picture beside the build for a look.
inline ::testing::AssertionResult Matches(const plat::Pixmap& actual, const std::string& name,
                                          int tolerance = 3) {
    const std::string path = SourceDir() + "/tests/golden/" + name + ".png";
    if (Updating()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (!plat::SavePng(actual, path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    const auto expected = plat::LoadPixmapFile(path);
    if (!expected)
        return ::testing::AssertionFailure() << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    // Must come before the loop, which reads the reference at the coordinates of the drawn
    // picture.
    if (expected->width != actual.width || expected->height != actual.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", reference " << expected->width << "x" << expected->height;
    int bad = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(actual.At(x, y)[c]) - int(expected->At(x, y)[c]));
                // With a tolerance of 3, 100 against 103 passes and 100 against 104 counts. Alpha
                // is compared too, so one pixel can add up to four to the count.
                if (d <= tolerance) continue;
                if (bad == 0) firstX = x, firstY = y;
                ++bad;
                worst = std::max(worst, d);
            }
    if (bad == 0) return ::testing::AssertionSuccess();
    const char* build = std::getenv("ZF_BUILD_DIR");
    const std::string out = std::string(build ? build : ".") + "/golden-actual/" + name + ".png";
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    // The result of saving is not looked at: the mismatch is reported either way.
    plat::SavePng(actual, out);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " channels differ (worst " << worst << ", first at " << firstX << ","
           << firstY << "); drawn picture in " << out;
}

} // namespace golden
