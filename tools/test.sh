#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test: a normal build, then a build
# with the address and undefined-behaviour sanitizers, then a few seconds of each
# fuzzing harness (where clang is installed; tools/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAIRY_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAIRY_SANITIZE=ON -DFAIRY_BENCH=OFF -DFAIRY_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
if command -v clang++ >/dev/null; then
  tools/fuzz.sh "${FAIRY_FUZZ_SECONDS:-5}"
else
  echo "test.sh: no clang++, the fuzzing harnesses are skipped"
fi
