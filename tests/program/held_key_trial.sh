#!/usr/bin/env bash
# A trial under load, run by hand (CTest runs a few short holds without load): Kelmor on an X
# server with a window manager (openbox) and the server's own key auto-repeat opens the XY-table
# window at start-up; an arrow key is held about three seconds at a time (Right and Left by turns,
# through XTest) while busy loops run at the lowest priority. Every hold must be one jog: one path
# line sent while the key is down, and one path stop, sent after the key went up. The program's
# path lines and stops are written down by card_calls_log.c, preloaded into it.
# Usage: held_key_trial.sh BINARY_DIR [HOLDS [BUSY_LOOPS [HOLD_SECONDS]]]
#        (defaults: 20 holds, 16 busy loops, 3 seconds)
# Needs xdotool, Xvfb, openbox, wmctrl and a C compiler (scripts/setup.sh installs them).
set -uo pipefail
bindir=$(cd "$1" && pwd)
holds=${2:-20}
busy_loops=${3:-16}
hold_seconds=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_screen.sh"
busy=()
# Ends the processes given, without a word from the shell.
end_processes() {
  for pid in "$@"; do
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
}
cleanup() {
  end_processes "${busy[@]}" "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb openbox wmctrl xdotool cc; do
  command -v "$tool" > /dev/null || fail "$tool is missing"
done

prepare_call_log "$bindir"

start_screen 1024x768

# The XY-table window opens at start-up (start option 4).
home="$work/home"
mkdir -p "$home"
printf '[START OPTION]\nDlgStart=4\nNewDocument=0\n' > "$home/QXCmd.ini"
calls="$work/calls.txt"
: > "$calls"
KELMOR_HOME="$home" KELMOR_CARD_CALLS="$calls" LD_PRELOAD="$preload" \
  ASAN_OPTIONS=detect_leaks=0 "$bindir/kelmor" > "$work/output.txt" 2>&1 &
program=$!
pids+=("$program")
table=$(window_of "$program" "XY平台控制")
[ -n "$table" ] || {
  cat "$work/output.txt"
  fail "the XY-table window did not come up"
}
sleep 2 # the opening sequence ends
xdotool windowactivate --sync "$table" > /dev/null 2>&1 || wmctrl -i -a "$table"
sleep 0.5

for _ in $(seq 1 "$busy_loops"); do
  nice -n 19 sh -c 'while :; do :; done' &
  busy+=($!)
done
sleep 1

stamp() { date +%s.%N; }
for hold in $(seq 1 "$holds"); do
  key=Right
  [ $((hold % 2)) -eq 0 ] && key=Left
  # The window must still have the keyboard.
  xdotool windowactivate --sync "$table" > /dev/null 2>&1
  echo "$(stamp) down $hold" >> "$calls"
  xdotool keydown "$key"
  sleep "$hold_seconds"
  echo "$(stamp) up $hold" >> "$calls"
  xdotool keyup "$key"
  sleep 1.5
done
end_processes "${busy[@]}"
busy=()
sleep 1
kill -0 "$program" 2> /dev/null || {
  cat "$work/output.txt"
  fail "the program ended during the trial"
}

# Per hold: the lines and stops from its key-down to the next hold's, in time order.
sort -n -k1,1 "$calls" | awk -v holds="$holds" -v loops="$busy_loops" '
  $2 == "down" { hold = $3; down[hold] = 1; next }
  $2 == "up" { up[hold] = 1; next }
  hold == "" { next }
  $2 == "line" { lines[hold]++; if ($3 != 0) refused[hold]++; if (up[hold]) late[hold]++ }
  $2 == "stop" { stops[hold]++; if (!up[hold]) early[hold]++ }
  END {
    single = 0
    for (h = 1; h <= holds; h++) {
      ok = lines[h] == 1 && stops[h] == 1 && !refused[h] && !early[h] && !late[h]
      single += ok
      printf "hold %2d: %d line(s), %d refused, %d stop(s), %d before the key went up%s\n",
        h, lines[h], refused[h], stops[h], early[h], ok ? "" : "  <- broken"
    }
    printf "%d of %d holds under %d busy loops were one jog\n", single, holds, loops
    exit single == holds ? 0 : 1
  }'
