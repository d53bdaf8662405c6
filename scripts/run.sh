#!/usr/bin/env bash
# Sets up, builds and starts the program on the simulated card.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF > /dev/null
cmake --build build-release

exec build-release/bin/qxstatus "$@"
