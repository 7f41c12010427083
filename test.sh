#!/usr/bin/env bash
# Builds the game with the sanitizers and runs every test headless, then runs
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Leaks are faults too, but for the two third-party ones listed in the
# suppression file.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZF_SANITIZE=ON -DZF_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 600 | tee build-test/ctest.log
summary=$(grep -E '^[0-9]+% tests passed' build-test/ctest.log | tail -n 1)
total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')

# The start-up load's decode workers under ThreadSanitizer, over the data set
# built above.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DZF_TSAN=ON -DZF_BENCH=OFF -DZF_DATA=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target asset_loading_test
if ! ZF_BUILD_DIR="$PWD/build-test" ZF_SOURCE_DIR="$PWD" TSAN_OPTIONS=halt_on_error=1 \
  build-tsan/tests/asset_loading_test --gtest_filter='StartupLoad.*Workers*:StartupLoad.*Several*' \
  >build-tsan/tsan.log 2>&1; then
  echo "ThreadSanitizer: the start-up load on workers FAILED"
  tail -n 60 build-tsan/tsan.log
  exit 1
fi
total=$((total + 1))

# Fuzzers: clang with libFuzzer, their own build tree.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DZF_FUZZ=ON -DZF_SANITIZE=ON \
  -DZF_TESTS=OFF -DZF_BENCH=OFF -DZF_DATA=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz_seconds=${ZF_FUZZ_SECONDS:-30}
status=0
fuzzers=0
pids=()
for f in build-fuzz/fuzz/*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=tests/fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  # Real built files too, kept whole by -max_len.
  max_len=$(scripts/fuzz-seeds "$name" "$work" build-test)
  fuzzers=$((fuzzers + 1))
  ( "$f" -max_total_time="$fuzz_seconds" -seed=1 -max_len="$max_len" -rss_limit_mb=1536 -timeout=30 \
      -print_final_stats=0 -artifact_prefix="build-fuzz/$name-" "$work" \
      >"build-fuzz/$name.log" 2>&1 && echo "fuzz $name: ok" ) || { echo "fuzz $name: FAILED"; tail -n 40 "build-fuzz/$name.log"; exit 1; } &
  pids+=($!)
done
fuzz_failed=0
for p in "${pids[@]}"; do wait "$p" || { status=1; fuzz_failed=$((fuzz_failed + 1)); }; done
echo "tests: $((total - failed + fuzzers - fuzz_failed)) passed, $((failed + fuzz_failed)) failed"
exit $status
