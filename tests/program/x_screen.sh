# The ground of the whole-program tests, sourced by each: a temporary folder, the processes that
# end with the test, screens of their own with openbox on them, the program's windows by title
# and its end.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# An Xvfb screen of the given size (WIDTHxHEIGHT) with openbox on it: DISPLAY names it, the
# program runs on it (not on the offscreen platform), and openbox_log is openbox's debug log.
# Each waits up to 20 s to come up: a loaded machine (the tests run side by side) may be slow.
start_screen() {
  local size=$1 display_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$display_file" 2> /dev/null &
  pids+=($!)
  for _ in $(seq 1 400); do
    [ -s "$display_file" ] && break
    sleep 0.05
  done
  [ -s "$display_file" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$display_file")"
  unset QT_QPA_PLATFORM
  openbox_log="$work/openbox-$size.log"
  # An openbox that stalls in its start (seen once beside other tests' servers) is replaced.
  local attempt
  for attempt in 1 2 3; do
    openbox --debug > "$openbox_log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 400); do
      wmctrl -m > /dev/null 2>&1 && return
      sleep 0.05
    done
    echo "openbox did not start in 20 s (attempt $attempt): $(tail -n 3 "$openbox_log")"
    kill -9 "${pids[-1]}" 2> /dev/null
  done
  fail "openbox did not start"
}

# The id of the program's window with that title (exactly) at this moment, or empty.
window_of_now() {
  wmctrl -lp | awk -v pid="$1" -v title="$2" \
    '$3 == pid { name = $5; for (i = 6; i <= NF; i++) name = name " " $i; if (name == title) print $1 }'
}

# The id of the program's window with the given title (exactly), waiting up to 20 s; empty if
# the program ended or showed another window instead.
window_of() {
  local pid=$1 title=$2 id
  for _ in $(seq 1 2000); do
    kill -0 "$pid" 2> /dev/null || return
    id=$(window_of_now "$pid" "$title")
    if [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.01
  done
}

# Waits up to 20 s for the program to end and sets status to its exit status, or "running".
wait_for_end() {
  local pid=$1
  status=running
  for _ in $(seq 1 200); do
    if ! kill -0 "$pid" 2> /dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.1
  done
}

# Compiles the call log (card_calls_log.c) and sets preload to what LD_PRELOAD takes to load it
# into the program in the given binary folder: in a sanitizer build its run-time library first.
prepare_call_log() {
  local bindir=$1 source asan
  source="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/card_calls_log.c"
  cc -shared -fPIC -O2 -o "$work/card_calls_log.so" "$source" -ldl ||
    fail "the call log did not compile"
  preload="$work/card_calls_log.so"
  asan=$(ldd "$bindir/kelmor" | awk '/libasan/ { print $3 }')
  if [ -n "$asan" ]; then
    preload="$asan:$preload"
  fi
}
