#!/usr/bin/env bash
# Sets up, builds and runs every test: the fuzz targets for a bounded time, the benchmarks
# once, then the unit and window tests under AddressSanitizer and UndefinedBehaviorSanitizer
# and every test program whole in a shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== Formatting"
bash scripts/check_format.sh

# Each fuzzer first replays its seeds (libFuzzer prints "#N INITED" after them), then runs new
# inputs until its time is up ("#N DONE" at the end, N counting every input run). A fuzzer that
# did not get past its seeds, or ran nothing new after them, fails the step. The short-program
# pre-compiler target gets half the time; the long-program one twice, since each of its inputs
# is a program of 73,728 lines pre-compiled twice: about 1 s an input beside other builds, its
# seeds some 6 s, and four times that on a loaded machine.
echo "== Fuzz targets (${FUZZ_SECONDS:=30} s each; the short-program pre-compiler target half, the long-program one twice)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQX_BUILD_FUZZ=ON > /dev/null
cmake --build build-fuzz -j "$jobs"
for fuzzer in build-fuzz/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus="tests/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  output=$(mktemp)
  seconds=$FUZZ_SECONDS
  case "$name" in
    fuzz_precompile) seconds=$(( (FUZZ_SECONDS + 1) / 2 )) ;;
    fuzz_long_program) seconds=$(( FUZZ_SECONDS * 2 )) ;;
  esac
  if ! "$fuzzer" -max_total_time="$seconds" -report_slow_units=600 "$work" > "$output" 2>&1; then
    cat "$output"
    echo "$name found a failure"
    exit 1
  fi
  seeded=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$output" | tail -n 1)
  runs=$(sed -n 's/^#\([0-9]*\)[[:space:]]*DONE.*/\1/p' "$output" | tail -n 1)
  if [ -z "$seeded" ]; then
    cat "$output"
    echo "$name did not finish replaying its seeds in $seconds s"
    exit 1
  fi
  if [ -z "$runs" ] || [ "$runs" -le "$seeded" ]; then
    cat "$output"
    echo "$name ran no new input after its seeds in $seconds s (set FUZZ_SECONDS higher)"
    exit 1
  fi
  echo "$name: $(( runs - seeded )) new inputs after $seeded runs of its seeds in $seconds s;" \
    "$(grep -E '^#[0-9]+.*DONE' "$output" | tail -n 1)"
  rm -rf "$work" "$output"
done

echo "== Benchmarks (figures only; goals are in the benchmark names' comments)"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF > /dev/null
cmake --build build-bench -j "$jobs"
for benchmark in build-bench/bin/bench_*; do
  "$benchmark" --benchmark_min_time=0.2
done

echo "== Tests (sanitizers, warnings as errors)"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_WERROR=ON -DQX_SANITIZE=ON \
  -DQX_BUILD_BENCH=OFF > /dev/null
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
(cd build-test && ctest --output-on-failure -j "$jobs" --timeout 600)

# CTest runs each case in a process of its own, which hides tests that lean on state an
# earlier test left behind. Every test program also runs whole, in a shuffled order.
echo "== Test programs whole, shuffled (seed ${SHUFFLE_SEED:=2613}; set SHUFFLE_SEED to repeat another)"
for program in build-test/bin/*_tests; do
  output=$(mktemp)
  if ! "$program" --gtest_shuffle --gtest_random_seed="$SHUFFLE_SEED" > "$output" 2>&1; then
    cat "$output"
    echo "$(basename "$program") failed in shuffled order (seed $SHUFFLE_SEED)"
    exit 1
  fi
  echo "$(basename "$program"): $(grep -E '^\[  PASSED  \]' "$output")"
  rm -f "$output"
done
