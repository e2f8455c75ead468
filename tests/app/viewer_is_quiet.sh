#!/usr/bin/env bash
# Plays a demo drive for a few seconds: by default the viewer prints none of
# the tracing of the track data, the telemetry and libVLC (per record, per sample,
# per update); with the categories switched on the same lines are there.
#   viewer_is_quiet.sh VIEWER RECORDING OTHER_RECORDING
. "$(dirname "$0")/viewer-session.sh"
start_session

# The extraction's boxes, the cache lines, the region test and the datum
# shifts of every position converted (each valid sample's, for the
# distance), the distance of every leg, the position of every telemetry
# update, and libVLC's own log.
traced='^pelmora\.track: (atom |[AV]20[0-9]{12},|.*rectange$|.*is out of china|-+\(.*\) to \()|^pelmora\.mainwindow: ----------\(N|^pelmora\.playback: libvlc\('

play() {
  start_viewer "$@"
  sleep 5
  wmctrl -i -c "$window"
  timeout 60 tail --pid="$viewer_pid" -f /dev/null || { echo "the viewer did not exit"; exit 1; }
  wait "$viewer_pid" || { echo "exit status $?"; tail -20 "$work/viewer.log"; exit 1; }
  viewer_pid=
}

count() { grep -c -E "$1" "$work/viewer.log" || true; }

# A user's minute: both demo drives, keys and clicks; what is left on
# standard error is one line per real problem, a few at most.
start_viewer "$1" "$2" "$3"
geometry
for _ in 1 2 3; do
  sleep 15
  xdotool mousemove --sync $((X + WIDTH / 3)) $((Y + HEIGHT / 3)) click 1
  xdotool key --window "$window" space
  sleep 1
  xdotool key --window "$window" space
done
sleep 12
wmctrl -i -c "$window"
timeout 60 tail --pid="$viewer_pid" -f /dev/null || { echo "the viewer did not exit"; exit 1; }
wait "$viewer_pid" || { echo "exit status $?"; tail -20 "$work/viewer.log"; exit 1; }
viewer_pid=
lines=$(wc -l <"$work/viewer.log")
echo "a minute of use: $lines lines"; sed "s/^/  /" "$work/viewer.log"
[ "$lines" -le 10 ] || { cat "$work/viewer.log"; exit 1; }

play "$1" "$2"
quiet=$(count "$traced")
echo "default: $(wc -l <"$work/viewer.log") lines, $quiet of them tracing"
[ "$quiet" -eq 0 ] || { grep -m 20 -E "$traced" "$work/viewer.log"; exit 1; }

QT_LOGGING_RULES="pelmora.*.debug=true" play "$1" "$2"
records=$(count '^pelmora\.track: [AV]20[0-9]{12},')
regions=$(count '^pelmora\.track: .*rectange$')
legs=$(count '^pelmora\.track: -+\(.*\) to \(')
updates=$(count '^pelmora\.mainwindow: ----------\(N')
vlc=$(count '^pelmora\.playback: libvlc\(')
echo "traced: $(wc -l <"$work/viewer.log") lines: $records cache lines, $regions region tests, $legs legs, $updates updates, $vlc libVLC lines"
[ "$records" -gt 100 ] && [ "$regions" -ge $((2 * legs)) ] && [ "$legs" -gt 100 ] && [ "$updates" -gt 0 ] && [ "$vlc" -gt 0 ] \
  || { tail -20 "$work/viewer.log"; exit 1; }
