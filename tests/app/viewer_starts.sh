#!/usr/bin/env bash
# Starts the viewer on an X server of its own with a window manager, closes its
# window the way a user does and expects exit status 0.
set -euo pipefail
viewer=$1
work=$(mktemp -d)
cleanup() {
  kill "${viewer_pid:-}" "${wm_pid:-}" "${x_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!

"$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$viewer_pid" | head -n 1)
[ -n "$window" ] || { echo "the viewer showed no window"; cat "$work/viewer.log"; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"

# Closing before the window manager has taken the window over loses the request.
sleep 2
wmctrl -i -c "$window"
status=0
timeout 60 tail --pid="$viewer_pid" -f /dev/null || { echo "the viewer did not exit"; exit 1; }
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/viewer.log"; exit 1; }
echo "closed with exit status 0"
