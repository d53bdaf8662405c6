#!/usr/bin/env bash
# Kelmor on an X server with a window manager (openbox) at the two narrow screens the tool
# windows' places are made for, 800 x 600 (English edition) and 900 x 700 (Chinese edition):
# - the base-parameter and options windows come to the same place at their first showing as at
#   every later one (below the main window's toolbars), both at one place on 800 pixels;
# - with the XY-table window open, which stays on top, the open dialog and a question box of the
#   main window come above it, and so does the card-parameter editor that it opens itself.
# Usage: windows_in_reach_test.sh BINARY_DIR
set -uo pipefail
bindir=$1
source "$(dirname "$0")/x_screen.sh"

# The ids of the program's managed windows, one a line.
windows_of() {
  wmctrl -lp 2> /dev/null | awk -v pid="$1" '$3 == pid { print $1 }'
}

# Waits up to 20 s for a window of the program that is not among the given ids, and prints its
# id; empty when none came or the program ended.
new_window() {
  local pid=$1 known=$2 id
  for _ in $(seq 1 2000); do
    kill -0 "$pid" 2> /dev/null || return
    for id in $(windows_of "$pid"); do
      if ! grep -qx "$id" <<< "$known"; then
        echo "$id"
        return
      fi
    done
    sleep 0.01
  done
}

# Waits up to 10 s until the window is no longer managed.
wait_gone() {
  for _ in $(seq 1 1000); do
    wmctrl -l 2> /dev/null | awk '{ print $1 }' | grep -qx "$1" || return 0
    sleep 0.01
  done
  fail "window $1 did not go"
}

# The screen position of a window's client area, as "x,y".
client_place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    END { print x "," y }'
}

# The window's place in the window manager's stacking order, counted from the bottom.
stacking_rank() {
  local rank=0 id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    rank=$((rank + 1))
    if [ $((id)) -eq $(($1)) ]; then
      echo "$rank"
      return
    fi
  done
}

# Starts the program with the given start-up window and waits for its main window; sets pid and
# main.
start_program() {
  local program=$1 start_window=$2 home="$work/$1-$2"
  mkdir -p "$home"
  printf '[START OPTION]\nDlgStart=%s\nNewDocument=1\n' "$start_window" > "$home/QXCmd.ini"
  KELMOR_HOME="$home" "$bindir/$program" > "$home/output.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  main=$(window_of "$pid" "Kelmor PCI 3.1")
  [ -n "$main" ] || fail "$program: no main window came up"
}

# Keys to the main window, made active first.
keys_to_main() {
  timeout 10 xdotool windowactivate --sync "$main" > /dev/null 2>&1 ||
    fail "the main window cannot be activated"
  sleep 0.1
  xdotool key "$@"
}

# Shows a tool window from the View menu (its item's letter) and sets shown_place to where its
# client area went; the window is closed again by its close box.
view_window_place() {
  local letter=$1 known id previous=""
  known=$(windows_of "$pid")
  # Qt hands the letter to the menu that Alt+V opened, however late the menu is drawn.
  keys_to_main alt+v "$letter"
  id=$(new_window "$pid" "$known")
  [ -n "$id" ] || fail "View item $letter showed no window"
  # The window manager's placement, and any later move: the place read twice alike.
  shown_place=$(client_place "$id")
  while [ "$shown_place" != "$previous" ]; do
    previous=$shown_place
    sleep 0.1
    shown_place=$(client_place "$id")
  done
  [[ $shown_place =~ ^-?[0-9]+,-?[0-9]+$ ]] || fail "no place read for View item $letter"
  wmctrl -ic "$id"
  wait_gone "$id"
}

# The base-parameter (B) and options (O) windows at their first and second showing.
check_places() {
  local size=$1 letter first second base_place=""
  for letter in b o; do
    view_window_place "$letter"
    first=$shown_place
    view_window_place "$letter"
    second=$shown_place
    echo "$size, View item $letter: first showing at $first, second at $second"
    [ "$first" = "$second" ] || fail "$size: the window of View item $letter moved between showings"
    if [ "$size" = 800x600 ]; then
      # Both windows take the one place of an 800-pixel screen.
      [ -z "$base_place" ] || [ "$base_place" = "$first" ] ||
        fail "$size: the base-parameter and options windows are at different places"
      base_place=$first
    fi
  done
}

# A click at a place of the window's client area, the window made active first.
click_in() {
  timeout 10 xdotool windowactivate --sync "$1" > /dev/null 2>&1 ||
    fail "window $1 cannot be activated"
  sleep 0.1
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Where the XY-table window's card-parameter button lies in its client area: at the top of the
# manual-operation group, whose place the window's fixed size keeps.
table_parameter_button=(409 129)

# A dialog, opened by the command given after the window ids, must come above the XY-table
# window; then it is closed by its close box.
check_above_table() {
  local what=$1 table=$2 known dialog
  shift 2
  known=$(windows_of "$pid")
  "$@"
  dialog=$(new_window "$pid" "$known")
  [ -n "$dialog" ] || fail "$what did not open"
  sleep 0.3
  local dialog_rank table_rank
  dialog_rank=$(stacking_rank "$dialog")
  table_rank=$(stacking_rank "$table")
  echo "$what: stacked at $dialog_rank, the XY-table window at $table_rank"
  [ -n "$dialog_rank" ] && [ -n "$table_rank" ] && [ "$dialog_rank" -gt "$table_rank" ] ||
    fail "$what is not above the XY-table window"
  wmctrl -ic "$dialog"
  wait_gone "$dialog"
}

check_dialogs() {
  local known table
  known=$(windows_of "$pid")
  keys_to_main alt+v t
  table=$(new_window "$pid" "$known")
  [ -n "$table" ] || fail "the XY-table window did not open"
  sleep 0.5
  check_above_table "the open dialog" "$table" keys_to_main ctrl+o
  # The start-up document, changed and closed: the question whether to save it.
  check_above_table "the question box" "$table" keys_to_main x ctrl+alt+c
  # The table window's own dialog.
  check_above_table "the card-parameter editor" "$table" \
    click_in "$table" "${table_parameter_button[@]}"
}

run_screen() {
  local size=$1 program=$2
  start_screen "$size"
  start_program "$program" 0
  sleep 1 # the start-up timer and the start-up document
  check_places "$size"
  check_dialogs
  kill "$pid"
}

run_screen 800x600 kelmor
run_screen 900x700 kelmor-zh
echo "every window came where the operator reaches it"
