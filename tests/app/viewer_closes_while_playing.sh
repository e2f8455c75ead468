#!/usr/bin/env bash
# Plays a recording, closes the window with the title bar's close button and
# expects playback to stop and the process to exit with status 0.
. "$(dirname "$0")/viewer-session.sh"
start_session
# The buffer sizes are traced on demand.
QT_LOGGING_RULES="pelmora.playback.debug=true" start_viewer "$1" "$2"

# Frames reach the renderer while it plays.
grep -q -- "=========width" "$work/viewer.log" || { echo "the recording did not play"; tail -20 "$work/viewer.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The close button is the last of the 30-pixel buttons, 8 pixels from the right.
xdotool mousemove --sync $((X + WIDTH - 23)) $((Y + 17)) click 1
status=0
timeout 60 tail --pid="$viewer_pid" -f /dev/null || { echo "the viewer did not exit"; exit 1; }
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || { echo "exit status $status"; tail -20 "$work/viewer.log"; exit 1; }
echo "closed while playing with exit status 0"
