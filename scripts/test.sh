#!/usr/bin/env bash
# Sets up, builds and runs every test: the fuzz targets for a bounded time, the benchmarks
# once, then the unit and window tests under AddressSanitizer and UndefinedBehaviorSanitizer
# and every test program whole in a shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# JOBS sets how many compiles and tests run at once (default: one per core).
jobs=${JOBS:-$(nproc)}

# Each step's wall-clock time and processor time (user and system time of every process it ran,
# which a loaded machine hardly changes) are listed at the end, to show where the time goes.
clock_ticks=$(getconf CLK_TCK)
step_rows=()
step_name=""
# The processor time, in clock ticks, of this script's ended child processes and all theirs.
children_ticks() {
  local stat
  read -r stat < "/proc/$$/stat"
  read -ra fields <<< "${stat##*) }"
  echo $(( fields[13] + fields[14] ))
}
begin_step() {
  end_step
  step_name=$1
  step_began=$EPOCHREALTIME
  step_ticks=$(children_ticks)
}
end_step() {
  [ -n "$step_name" ] || return 0
  local ticks=$(( $(children_ticks) - step_ticks ))
  step_rows+=("$(awk -v name="$step_name" -v wall="$(awk "BEGIN { print $EPOCHREALTIME - $step_began }")" \
    -v cpu="$ticks" -v hz="$clock_ticks" 'BEGIN { printf "%-24s %9.0f %9.0f", name, wall, cpu / hz }')")
  step_name=""
}
# The times so far are listed when the script ends, a failed step included.
print_step_times() {
  end_step
  echo "== Time per step (load average now: $(cut -d ' ' -f 1-3 /proc/loadavg))"
  printf '%-24s %9s %9s\n' "step" "wall s" "CPU s"
  printf '%s\n' "${step_rows[@]}"
  printf '%s\n' "${step_rows[@]}" |
    awk '{ wall += $(NF - 1); cpu += $NF } END { printf "%-24s %9.0f %9.0f\n", "all", wall, cpu }'
}
trap print_step_times EXIT

echo "== Formatting"
begin_step "formatting"
bash scripts/check_format.sh

# Each fuzzer first replays its seeds (libFuzzer prints "#N INITED" after them), however long a
# loaded machine makes that take; then it runs new inputs for its own time and is stopped
# (libFuzzer's own time limit would count the replay as well). A fuzzer whose seeds are missing,
# or that found a failure or ran no new input in its time, fails the step. The short-program
# pre-compiler target gets half the time; the long-program one twice, since each of its inputs
# is a program of 73,728 lines pre-compiled twice: about 1 s an input beside other builds.
echo "== Fuzz targets (${FUZZ_SECONDS:=30} s of new inputs each after its seeds; the short-program pre-compiler target half, the long-program one twice)"
begin_step "fuzz configure"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQX_BUILD_FUZZ=ON > /dev/null
begin_step "fuzz build"
cmake --build build-fuzz -j "$jobs"
begin_step "fuzz run"
for fuzzer in build-fuzz/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus="tests/fuzz/corpus/${name#fuzz_}"
  if [ -z "$(ls -A "$corpus" 2> /dev/null)" ]; then
    echo "$name has no seeds: $corpus is missing or empty"
    exit 1
  fi
done
# libFuzzer's exit status when it is stopped by SIGINT.
stopped_status=72
# Runs one fuzzer on a copy of its seeds for its time after the replay and says what it ran;
# fails when it found a failure or ran no new input.
fuzz_one() {
  local fuzzer=$1 seconds=$2 name work output pid replayed status seeded runs
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/${name#fuzz_}"/. "$work"/
  output=$(mktemp)
  "$fuzzer" -report_slow_units=600 -print_final_stats=1 "$work" > "$output" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2> /dev/null && ! grep -q 'INITED' "$output"; do
    sleep 0.2
  done
  replayed=$SECONDS
  while kill -0 "$pid" 2> /dev/null && [ $(( SECONDS - replayed )) -lt "$seconds" ]; do
    sleep 0.2
  done
  kill -INT "$pid" 2> /dev/null || true
  status=0
  wait "$pid" || status=$?
  if [ "$status" -ne "$stopped_status" ]; then
    cat "$output"
    echo "$name found a failure (exit status $status)"
    return 1
  fi
  seeded=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$output" | tail -n 1)
  runs=$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*\([0-9]*\).*/\1/p' "$output")
  if [ -z "$seeded" ] || [ -z "$runs" ] || [ "$runs" -le "$seeded" ]; then
    cat "$output"
    echo "$name ran no new input in $seconds s after its seeds (set FUZZ_SECONDS higher)"
    return 1
  fi
  echo "$name: $(( runs - seeded )) new inputs in $seconds s after $seeded runs of its seeds;" \
    "$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+' "$output" | tail -n 1)"
  rm -rf "$work" "$output"
}
# The fuzzers run side by side: each is bounded by its own time, so together they take the time
# of the longest instead of the sum.
fuzz_pids=()
fuzz_logs=()
for fuzzer in build-fuzz/bin/fuzz_*; do
  seconds=$FUZZ_SECONDS
  case "$(basename "$fuzzer")" in
    fuzz_precompile) seconds=$(( (FUZZ_SECONDS + 1) / 2 )) ;;
    fuzz_long_program) seconds=$(( FUZZ_SECONDS * 2 )) ;;
  esac
  fuzz_logs+=("$(mktemp)")
  fuzz_one "$fuzzer" "$seconds" > "${fuzz_logs[-1]}" 2>&1 &
  fuzz_pids+=($!)
done
fuzz_failed=0
for index in "${!fuzz_pids[@]}"; do
  wait "${fuzz_pids[$index]}" || fuzz_failed=1
  cat "${fuzz_logs[$index]}"
  rm -f "${fuzz_logs[$index]}"
done
[ "$fuzz_failed" -eq 0 ] || exit 1

# Only the benchmarks and what they link are built here: the programs are built (and tested) in
# the test tree.
echo "== Benchmarks (figures only; goals are in the benchmark names' comments)"
begin_step "bench configure"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF > /dev/null
begin_step "bench build"
cmake --build build-bench -j "$jobs" --target benchmarks
begin_step "bench run"
for benchmark in build-bench/bin/bench_*; do
  "$benchmark" --benchmark_min_time=0.2
done

echo "== Tests (sanitizers, warnings as errors)"
begin_step "test configure"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_WERROR=ON -DQX_SANITIZE=ON \
  -DQX_BUILD_BENCH=OFF > /dev/null
begin_step "test build"
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
begin_step "ctest"
(cd build-test && ctest --output-on-failure -j "$jobs" --timeout 600)

# CTest runs each case in a process of its own, which hides tests that lean on state an
# earlier test left behind. Every test program also runs whole, in a shuffled order.
echo "== Test programs whole, shuffled (seed ${SHUFFLE_SEED:=2613}; set SHUFFLE_SEED to repeat another)"
begin_step "shuffled runs"
# The programs run side by side, as many at once as compiles did; each reports when all are done.
shuffled_dir=$(mktemp -d)
run_shuffled() {
  local program=$1 output
  output="$shuffled_dir/$(basename "$program")"
  if "$program" --gtest_shuffle --gtest_random_seed="$SHUFFLE_SEED" > "$output.log" 2>&1; then
    echo "$(basename "$program"): $(grep -E '^\[  PASSED  \]' "$output.log")" > "$output.passed"
  fi
}
export -f run_shuffled
export shuffled_dir SHUFFLE_SEED
printf '%s\n' build-test/bin/*_tests | xargs -P "$jobs" -I{} bash -c 'run_shuffled "$1"' _ {}
for program in build-test/bin/*_tests; do
  output="$shuffled_dir/$(basename "$program")"
  if [ ! -f "$output.passed" ]; then
    cat "$output.log"
    echo "$(basename "$program") failed in shuffled order (seed $SHUFFLE_SEED)"
    exit 1
  fi
  cat "$output.passed"
done
rm -rf "$shuffled_dir"
