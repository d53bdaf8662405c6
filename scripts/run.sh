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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Kelmor runs on a virtual screen (xvfb-run) until stopped with Ctrl+C." >&2
  # The virtual screen runs in a session of its own, so that Ctrl+C at the terminal reaches
  # Kelmor, which closes as its close button does, and not the X server, which would end at once
  # and take Kelmor's windows with it. xvfb-run keeps the screen (and its access cookie) until
  # Kelmor, which this script becomes below, has ended.
  screen=$(mktemp)
  setsid xvfb-run -a -s "-screen 0 1280x1024x24" \
    sh -c 'echo "$DISPLAY $XAUTHORITY" > "$1.new" && mv "$1.new" "$1" &&
      exec tail --pid="$2" -f /dev/null' sh "$screen" "$$" < /dev/null > /dev/null 2>&1 &
  for _ in $(seq 1 400); do
    [ -s "$screen" ] && break
    sleep 0.05
  done
  read -r DISPLAY XAUTHORITY < "$screen" || {
    echo "The virtual screen did not start." >&2
    rm -f "$screen"
    exit 1
  }
  rm -f "$screen"
  export DISPLAY XAUTHORITY
fi
# Kelmor takes this script's place: the terminal's Ctrl+C and every signal sent to the script
# reach it, and its exit status is the script's.
exec "$program" "$@"
