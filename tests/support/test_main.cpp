// Every test runs headless and finds this checkout, also when a test binary
// is started by hand; a variable already set by the caller is kept.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ZF_SOURCE_DIR", ZF_TEST_SOURCE_DIR, 0);
    setenv("ZF_BUILD_DIR", ZF_TEST_BUILD_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
