# The ground of the whole-program tests, sourced by each: a temporary folder, the processes that
# end with the test, and screens of their own with openbox on them.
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
start_screen() {
  local size=$1 display_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$display_file" 2> /dev/null &
  pids+=($!)
  for _ in $(seq 1 100); do
    [ -s "$display_file" ] && break
    sleep 0.05
  done
  [ -s "$display_file" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$display_file")"
  unset QT_QPA_PLATFORM
  openbox_log="$work/openbox-$size.log"
  openbox --debug > "$openbox_log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    wmctrl -m > /dev/null 2>&1 && break
    sleep 0.05
  done
  wmctrl -m > /dev/null 2>&1 || fail "openbox did not start"
}
