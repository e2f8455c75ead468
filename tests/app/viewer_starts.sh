#!/usr/bin/env bash
# Starts the viewer, closes its window the way a user does and expects exit
# status 0.
. "$(dirname "$0")/viewer-session.sh"
start_session
start_viewer "$1"

wmctrl -i -c "$window"
status=0
timeout 60 tail --pid="$viewer_pid" -f /dev/null || { echo "the viewer did not exit"; exit 1; }
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/viewer.log"; exit 1; }
echo "closed with exit status 0"
