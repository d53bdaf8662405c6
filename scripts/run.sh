#!/usr/bin/env bash
# Sets up, builds and starts the operator program Kelmor on the simulated card. Without a
# display it runs on a virtual one (xvfb-run), where it works until it is stopped (Ctrl+C).
# KELMOR_EDITION=zh starts the Chinese edition.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# A folder of its own: the README's install builds Release in build-release, and sharing a
# folder between two build types rebuilds everything at each switch.
build="build-relwithdebinfo"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF > /dev/null
cmake --build "$build"

program=$build/bin/kelmor
if [ "${KELMOR_EDITION:-en}" = "zh" ]; then
  program=$build/bin/kelmor-zh
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
echo "No display: Kelmor runs on a virtual screen (xvfb-run) until stopped with Ctrl+C." >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
