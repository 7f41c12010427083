#pragma once
// Where the benchmarks find the game's data set: $ZF_BUILD_DIR when set, else
// the build folder above the bench folder the program lies in, so that
// build-bench/bench/X works from any working folder. Also headless by
// default: SDL's dummy video driver (its software renderer) and no sound.
#include "platform/files.h"

#include <cstdlib>
#include <string>

inline std::string BenchBuildDir() {
    ::setenv("ZF_BUILD_DIR", (plat::ExecutableFolder() + "..").c_str(), 0);
    return std::getenv("ZF_BUILD_DIR");
}

inline void BenchHeadless() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    BenchBuildDir();
}

// The frame the game aims at: 60 a second.
constexpr double kFrameMs = 1000.0 / 60.0;
