#!/usr/bin/env bash
# Kelmor on an X server with a window manager (openbox), ended by a signal:
# - at moments of its start-up, from its main function's first step: TERM and INT end it with
#   status 0;
# - in the middle of a G-code run: TERM (a logout, a service stop), INT (Ctrl+C, to the
#   terminal's process group) and HUP (the terminal went) each close it as its close button
#   does, without a question. After the signal the run's motion is stopped and the card reset;
#   the start options are saved; a document with unsaved changes stays on disk as it was last
#   saved; the program ends with exit status 0. The beginning of the program's main function,
#   its path starts, stops and card resets are written down by card_calls_log.c, preloaded.
# Usage: signal_close_test.sh BINARY_DIR
set -uo pipefail
bindir=$(cd "$1" && pwd)
source "$(dirname "$0")/x_screen.sh"

for tool in Xvfb openbox wmctrl xdotool cc; do
  command -v "$tool" > /dev/null || fail "$tool is missing"
done
prepare_call_log "$bindir"
start_screen 1024x768

# A program of ten seconds' motion at 600 mm/min, and a document to edit.
program_text=$'N1 G90 G01 X100 Y0 F600\nN2 M30\n'
notes_text=$'QX_Reset()\nQX_Close()\n'

# The main window takes the keyboard.
activate() {
  xdotool windowactivate --sync "$1" > /dev/null 2>&1 || wmctrl -i -a "$1"
  sleep 0.3
}

# Opens a file in a new document through the main window's Ctrl+O and its open dialog.
open_document() {
  local pid=$1 main=$2 file=$3 dialog
  activate "$main"
  xdotool key ctrl+o
  dialog=$(window_of "$pid" "Open")
  [ -n "$dialog" ] || fail "no open dialog came up"
  # The dialog must hold the keyboard before the name is typed: on a loaded machine it is listed
  # before it can take the focus, and keys typed then reach the window below it.
  for _ in $(seq 1 100); do
    xdotool windowactivate --sync "$dialog" > /dev/null 2>&1
    [ "$(xdotool getactivewindow 2> /dev/null)" = "$((dialog))" ] && break
    sleep 0.1
  done
  [ "$(xdotool getactivewindow 2> /dev/null)" = "$((dialog))" ] || fail "the open dialog took no focus"
  sleep 0.3
  xdotool type --delay 10 "$file"
  xdotool key Return
  for _ in $(seq 1 100); do
    [ -z "$(window_of_now "$pid" "Open")" ] && return
    sleep 0.1
  done
  fail "the open dialog did not take $file"
}

# Whether the call log holds the call after the time given (seconds since the epoch).
called_after() {
  awk -v call="$2" -v after="$3" '$2 == call && $1 > after { found = 1 } END { exit !found }' "$1"
}

# Starts the program with its home folder and its call log (calls.txt) there; sets pid and calls.
# The program runs in a process group of its own, as a terminal's job: a script's background job
# starts with INT ignored, and the program keeps a signal ignored that it was started with.
start_logged() {
  local home=$1
  calls="$home/calls.txt"
  : > "$calls"
  set -m
  KELMOR_HOME="$home" KELMOR_CARD_CALLS="$calls" LD_PRELOAD="$preload" \
    "$bindir/kelmor" > "$home/output.txt" 2>&1 &
  pid=$!
  set +m
  pids+=("$pid")
}

# signal, and where it goes: the program, or its process group as a terminal sends Ctrl+C
run_case() {
  local signal=$1 target=$2
  local home="$work/$signal"
  mkdir -p "$home"
  # No NewDocument key: only the start options saved at the close write one.
  printf '[START OPTION]\nDlgStart=0\nCompiler select=2\n' > "$home/QXCmd.ini"
  printf '%s' "$program_text" > "$home/move.nc"
  printf '%s' "$notes_text" > "$home/notes.cmd"
  start_logged "$home"
  local main
  main=$(window_of "$pid" "Kelmor PCI 3.1")
  [ -n "$main" ] || fail "$signal: the main window did not come up"
  sleep 1 # the start-up timer

  # An edited document left unsaved, then the program, run by F9 (the G-code compiler is chosen).
  open_document "$pid" "$main" "$home/notes.cmd"
  activate "$main"
  xdotool type --delay 10 "QX_Delay(1) ; not saved "
  open_document "$pid" "$main" "$home/move.nc"
  activate "$main"
  xdotool key F9
  for _ in $(seq 1 200); do
    grep -q " start " "$calls" && break
    sleep 0.1
  done
  grep -q " start " "$calls" || {
    cat "$home/output.txt"
    wmctrl -lp
    fail "$signal: the G-code run did not start"
  }
  sleep 1 # the table moves
  local sent
  sent=$(date +%s.%N)
  if [ "$target" = group ]; then
    kill -s "$signal" -- "-$pid"
  else
    kill -s "$signal" "$pid"
  fi
  wait_for_end "$pid"
  echo "$signal to the $target during a G-code run: exit status $status"
  if [ "$status" != 0 ]; then
    cat "$home/output.txt"
    fail "$signal: the program did not end with status 0 ($status)"
  fi
  called_after "$calls" stop "$sent" || fail "$signal: the run's motion was not stopped"
  called_after "$calls" reset "$sent" || fail "$signal: the card was not reset"
  grep -q "^NewDocument=0" "$home/QXCmd.ini" || fail "$signal: the start options were not saved"
  [ "$(cat "$home/notes.cmd")" = "$(printf '%s' "$notes_text")" ] ||
    fail "$signal: the edited document did not stay as it was last saved"
  if grep -q "save or not" "$home/output.txt"; then
    fail "$signal: the program asked whether to save the document"
  fi
}

# A signal while the program starts, the given seconds after its main function began: the
# program ends with status 0, before its main window comes or as its close button closes it.
startup_case() {
  local signal=$1 delay=$2 home="$work/start-$1-$2"
  mkdir -p "$home"
  printf '[START OPTION]\nDlgStart=0\n' > "$home/QXCmd.ini"
  start_logged "$home"
  for _ in $(seq 1 2000); do
    grep -q " main " "$calls" && break
    sleep 0.005
  done
  grep -q " main " "$calls" || fail "$signal: the program's main function did not begin"
  sleep "$delay"
  kill -s "$signal" "$pid"
  wait_for_end "$pid"
  echo "$signal $delay s into the start-up: exit status $status"
  if [ "$status" != 0 ]; then
    cat "$home/output.txt"
    fail "$signal $delay s into the start-up: the program did not end with status 0 ($status)"
  fi
}

for delay in 0 0.02 0.05 0.1 0.2 0.4; do
  startup_case TERM "$delay"
  startup_case INT "$delay"
done
run_case TERM program
run_case INT group
run_case HUP program
echo "every signal closed the program as its close button does"
