#!/usr/bin/env bash
# Kelmor on an X server with a window manager (openbox): the operator's close of the loading
# window or of the main window ends the program by itself with exit status 0 (also in a sanitizer
# build told to abort on errors), in both editions, with a tool window and a document opened at
# start-up or without. Closing while loading writes no setting; closing the main window saves the
# start options.
# Usage: close_requests_test.sh BINARY_DIR
set -uo pipefail
bindir=$1
source "$(dirname "$0")/x_screen.sh"

# The windows come to a screen of their own. Openbox's debug log tells which close requests it
# passed on to a window it still managed.
start_screen 1024x768

# program, start window, new document, the window closed
run_case() {
  local program=$1 start_window=$2 new_document=$3 target=$4
  local home="$work/$program-$start_window-$target"
  local settings
  settings=$(printf '[START OPTION]\nDlgStart=%s\nNewDocument=%s\n' "$start_window" "$new_document")
  local title="Kelmor PCI 3.1"
  [ "$target" = loading ] && title="Kelmor"
  # The loading window stands for about half a second. A close that the window manager takes up
  # only after the window went (a busy machine) never reaches the program; that start is
  # repeated, up to three times.
  local attempt
  for attempt in 1 2 3; do
    rm -rf "$home"
    mkdir -p "$home"
    printf '%s\n' "$settings" > "$home/QXCmd.ini"
    local log_start
    log_start=$(wc -l < "$openbox_log")
    KELMOR_HOME="$home" "$bindir/$program" > "$home/output.txt" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local id
    id=$(window_of "$pid" "$title")
    [ -n "$id" ] || fail "$program: no window \"$title\" came up"
    if [ "$target" = main ]; then
      sleep 1 # the start-up timer opens the start window and the document
    fi
    wmctrl -i -c "$id"
    wait_for_end "$pid"
    echo "$program, start window $start_window, document $new_document, $target window closed: $status"
    if [ "$status" = running ] &&
      ! tail -n "+$((log_start + 1))" "$openbox_log" | grep -q "net_close_window for $(printf '0x%x' "$id")"; then
      echo "the window manager took the close up only after the window had gone; again"
      kill -9 "$pid" 2> /dev/null
      continue
    fi
    break
  done
  if [ "$status" != 0 ]; then
    cat "$home/output.txt"
    wmctrl -lp
    fail "$program did not end with status 0 after the close of its $target window ($status)"
  fi
  if [ "$target" = loading ]; then
    [ "$(cat "$home/QXCmd.ini")" = "$settings" ] || fail "$program wrote settings while loading"
  else
    grep -q "^DlgStart=$start_window" "$home/QXCmd.ini" || fail "$program did not save its start options"
  fi
}

run_case kelmor 0 0 loading
run_case kelmor-zh 4 1 loading
run_case kelmor 4 1 main
run_case kelmor-zh 2 0 main
run_case kelmor 0 1 main
echo "every close ended the program"
