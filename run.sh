#!/usr/bin/env bash
# Builds the game and its placeholder data set, then starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZF_TESTS=OFF -DZF_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/zindle-farm "$@"
