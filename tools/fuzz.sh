#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (in build-fuzz) and
# runs each for SECONDS (default 60) on its seeds, with the XML dictionary.
# The game's own messages on stderr (faults of broken input) are not shown.
# What a run finds is kept in build-fuzz/corpus/NAME; a crash leaves its input
# in build-fuzz/crashes and fails the script.
#
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is not installed (tools/deps.sh installs it)" >&2; exit 2; }
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DFAIRY_FUZZ=ON -DFAIRY_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
mkdir -p build-fuzz/crashes
status=0
for name in answer codepage board page library; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  dict=()
  case $name in board|page|library) dict=(-dict=tests/fuzz/xml.dict) ;; esac
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      build-fuzz/tests/fuzz/fuzz_$name "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/$name- \
      "$corpus" tests/fuzz/seeds/$name > build-fuzz/fuzz_$name.log 2>&1; then
    echo "fuzz: $name FAILED; see build-fuzz/fuzz_$name.log and build-fuzz/crashes/" >&2
    tail -n 30 build-fuzz/fuzz_$name.log >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' build-fuzz/fuzz_$name.log | sed "s/^/fuzz: $name /" || true
  fi
done
exit $status
