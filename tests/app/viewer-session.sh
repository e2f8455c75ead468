# Sourced by the viewer's end-to-end tests: an X server of the test's own with
# a window manager, and the viewer started on it.
#   start_session; start_viewer VIEWER [FILE...]   -> $viewer_pid, $window
#   geometry -> $X, $Y, $WIDTH, $HEIGHT of the window; drag X0 Y0 X1 Y1 with
#   the left button
set -euo pipefail
work=$(mktemp -d)
cleanup() {
  kill "${viewer_pid:-}" "${wm_pid:-}" "${x_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_session() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # Qt reads what the window manager supports once, when it connects.
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
}

start_viewer() {
  "$@" >"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  # A search fails outright when a window of the viewer's goes away while it
  # runs (the web engine makes and drops some at start): ask again.
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$viewer_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the viewer showed no window"; cat "$work/viewer.log"; exit 1; }
  echo "window $window: $(xdotool getwindowname "$window")"
  # Requests sent before the window manager has taken the window over are lost.
  sleep 2
}

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1
  sleep 0.3
  xdotool mousemove --sync "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
