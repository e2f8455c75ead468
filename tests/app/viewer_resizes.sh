#!/usr/bin/env bash
# Drags the frameless window's bottom edge and its bottom-right corner with
# the mouse and expects the window manager to resize the window.
. "$(dirname "$0")/viewer-session.sh"
start_session
start_viewer "$1"

# Room to grow on the 1280 x 1024 screen.
xdotool windowmove --sync "$window" 0 0
sleep 0.5
geometry
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
# Bottom band, 3 pixels above the bottom edge, away from the corners.
drag $((x0 + w0 / 2)) $((y0 + h0 - 3)) $((x0 + w0 / 2)) $((y0 + h0 - 3 + 100))
geometry
echo "after the bottom edge: ${WIDTH}x${HEIGHT} (was ${w0}x${h0})"
[ "$WIDTH" -eq "$w0" ] && [ "$HEIGHT" -ge $((h0 + 90)) ] || { echo "the bottom edge did not resize"; exit 1; }

h1=$HEIGHT
drag $((X + WIDTH - 3)) $((Y + HEIGHT - 3)) $((X + WIDTH - 3 + 40)) $((Y + HEIGHT - 3 + 50))
geometry
echo "after the corner: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -ge $((w0 + 30)) ] && [ "$HEIGHT" -ge $((h1 + 40)) ] || { echo "the corner did not resize"; exit 1; }

# A press inside the window is no resize.
drag $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) $((X + WIDTH / 2)) $((Y + HEIGHT / 2 + 80))
w2=$WIDTH h2=$HEIGHT
geometry
[ "$WIDTH" -eq "$w2" ] && [ "$HEIGHT" -eq "$h2" ] || { echo "a press in the window resized it"; exit 1; }
echo "resized from its edges"
