#!/usr/bin/env bash
# The resize bands under a window manager: a click in a band is an ordinary
# click that leaves no resize behind; a maximised window has no bands, so
# drags on every screen edge change nothing and the title bar's buttons and
# double-click work on the screen's top rows.
. "$(dirname "$0")/viewer-session.sh"
start_session
start_viewer "$1"

expect_geometry() {
  geometry
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$1" ] || { echo "$2: geometry $X,$Y,$WIDTH,$HEIGHT, expected $1"; exit 1; }
}

xdotool windowmove --sync "$window" 20 20
sleep 0.5
geometry
normal="$X,$Y,$WIDTH,$HEIGHT"

# A press and release in the bottom band resize nothing, and the window
# manager is not left resizing: moving with no button held changes nothing.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 3)) click 1
sleep 0.5
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT + 120))
sleep 0.5
xdotool mousemove --sync $((X + WIDTH / 2 + 60)) $((Y + HEIGHT + 150))
sleep 0.5
expect_geometry "$normal" "a click in the bottom band"

# The top 4 pixels of the maximise button lie in the top band: a click there
# still maximises. Buttons from the right: close, then maximise, 30 pixels
# wide with 4 between, 8 from the edge.
xdotool mousemove --sync $((X + WIDTH - 57)) $((Y + 3)) click 1
sleep 1
read -r SW SH < <(xdotool getdisplaygeometry)
maximised="-3,-3,$((SW + 6)),$((SH + 6))"
expect_geometry "$maximised" "a click on the maximise button's top rows"

# Presses and drags on every screen edge.
drag 1 $((SH / 2)) 200 $((SH / 2))
drag $((SW - 1)) $((SH / 2)) $((SW - 200)) $((SH / 2))
drag $((SW / 3)) 1 $((SW / 3)) 200
drag $((SW / 2)) $((SH - 1)) $((SW / 2)) $((SH - 200))
drag 1 1 200 200
drag $((SW - 1)) $((SH - 1)) $((SW - 200)) $((SH - 200))
expect_geometry "$maximised" "drags on the edges of the maximised window"

# A double-click on the title bar's top screen row restores the window.
xdotool mousemove --sync $((SW / 3)) 0 click --repeat 2 --delay 80 1
sleep 1
expect_geometry "$normal" "a double-click on the top row of the maximised title bar"

# Maximised again, a click on the screen's row 1 over the close button ends
# the viewer.
xdotool mousemove --sync $((X + WIDTH - 57)) $((Y + 17)) click 1
sleep 1
expect_geometry "$maximised" "the maximise button"
xdotool mousemove --sync $((SW - 3 - 23)) 1 click 1
status=0
timeout 30 tail --pid="$viewer_pid" -f /dev/null || { echo "a click at y = 1 on the close button did not close"; exit 1; }
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
echo "no bands while maximised; clicks in bands are clicks"
