# Sourced by the whole-program scripts: a screen of their own (Xvfb, which picks a free display
# and names it) with a window manager (openbox) on it.
# start_x_session WORK_DIR OPENBOX_LOG starts both, adds their ids to the caller's pids array,
# exports DISPLAY and lets Qt choose its X11 platform; it calls the caller's fail when one does
# not come up. Openbox writes its debug log to OPENBOX_LOG.
start_x_session() {
  local work=$1 openbox_log=$2
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
  pids+=($!)
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  unset QT_QPA_PLATFORM
  openbox --debug > "$openbox_log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    wmctrl -m > /dev/null 2>&1 && break
    sleep 0.05
  done
  wmctrl -m > /dev/null 2>&1 || fail "openbox did not start"
}
