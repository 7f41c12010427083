# Shared compile settings, applied to every target of ours through zf_target.
add_library(zf_options INTERFACE)
target_compile_options(zf_options INTERFACE -Wall -Wextra -Wpedantic)
if(ZF_WERROR)
  target_compile_options(zf_options INTERFACE -Werror)
endif()
# GCC 12 warns wrongly about "literal" + std::string at -O3 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zf_options INTERFACE -Wno-restrict)
endif()
if(ZF_SANITIZE)
  target_compile_options(zf_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zf_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZF_TSAN)
  target_compile_options(zf_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zf_options INTERFACE -fsanitize=thread)
endif()
if(ZF_FUZZ)
  target_compile_options(zf_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# zf_library(name SOURCES ... DEPS ...): a small static library of the game.
function(zf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zf_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# zf_test(name SOURCES ... DEPS ... [PROPERTIES ...]): a GoogleTest executable registered
# with CTest; PROPERTIES go to each of its tests.
function(zf_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  if(NOT TARGET zf_test_main)
    # ctest splits a list of variables given to discovered tests, so the
    # tests' own main sets their environment.
    add_library(zf_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(zf_test_main PUBLIC zf_options GTest::gtest)
    target_compile_definitions(zf_test_main PRIVATE ZF_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                    ZF_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zf_options ${ARG_DEPS} zf_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${ARG_PROPERTIES})
endfunction()

# zf_fuzzer(name SOURCES ... DEPS ...): a libFuzzer target.
function(zf_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zf_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
