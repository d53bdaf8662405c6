#!/usr/bin/env bash
# The scale benchmarks: a program of ten million blocks (QX_BENCH_BLOCKS) readied through the
# exports in fresh processes (QXInit and PreCompile), and run in simulation mode with
# "Blocks.txt" written. Each prints its rate and its memory (peak bytes per block, peak_MB).
# Goals: those of the million-block benchmarks, within the machine's 24 GiB. Not part of the test command, for
# its size and time; run it on a Release build:
#   bash bench/scale_run.sh [build directory, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ ! -x "$build/bin/bench_nc_run" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF > /dev/null
  cmake --build "$build" -j "$(nproc)"
fi
export QX_BENCH_BLOCKS=${QX_BENCH_BLOCKS:-10000000}
echo "== ${QX_BENCH_BLOCKS} blocks"
"$build/bin/bench_ready_program"
"$build/bin/bench_nc_run"
