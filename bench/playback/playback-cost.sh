#!/usr/bin/env bash
# CPU seconds of the viewer playing a 20 s 1080p30 and a 10 s 4K recording to
# the end, against libVLC drawing the same files itself (its GL output) in a
# window of the viewer's picture size, both with their sound, medians of 5
# taken in turns; CPU per second at zoom levels 0 and 14 with the picture
# full screen at 1920 x 1080; CPU per second while paused; and, where perf
# can place uprobes (as root), how many pictures libVLC handed over and how
# many paints there were. Usage:
# playback-cost.sh BUILD_DIR (runs under its own Xvfb).
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
build=$(cd "$1" && pwd)
bench="$build/bench/playback/bench_playbackcost"
work=$(mktemp -d)
wm=
probed=
cleanup() {
  if [ -n "$wm" ]; then kill "$wm"; fi
  if [ -n "$probed" ]; then perf probe -q -d "probe_bench_playbackcost:*"; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Full screen needs a window manager.
if ! wmctrl -m >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
fi
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default {\n  type null\n}\n' > "$work/asound.conf"
export ALSA_CONFIG_PATH="$work/asound.conf"

ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=30 -f lavfi -i sine=frequency=440 -t 20 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$work/trip_1080p.mp4"
ffmpeg -v error -f lavfi -i testsrc2=size=3840x2160:rate=30 -f lavfi -i sine=frequency=440 -t 10 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$work/trip_4k.mp4"

# libVLC's own video outputs live in a package the viewer does not need;
# installing it would make every libVLC program warn about VDPAU.
(cd "$work" && apt-get download vlc-plugin-video-output >/dev/null && dpkg -x vlc-plugin-video-output_*.deb pkg)
mkdir -p "$work/plugins"
for p in gl glx xcb_window xcb_x11; do
  cp "$work"/pkg/usr/lib/*/vlc/plugins/video_output/lib${p}_plugin.so "$work/plugins/"
done
/usr/lib/*/vlc/vlc-cache-gen "$work/plugins" 2>/dev/null || true
anchor_env=(env VLC_PLUGIN_PATH="$work/plugins" LD_LIBRARY_PATH="$(dirname "$(ls "$work"/pkg/usr/lib/*/vlc/libvlc_xcb_events.so*)")")

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for file in trip_1080p trip_4k; do
  : > "$work/viewer" ; : > "$work/anchor"
  for run in 1 2 3 4 5; do
    "$bench" viewer "$work/$file.mp4" 2>/dev/null | tee -a "$work/viewer.log" | sed -E 's/.*: ([0-9.]+) CPU-s.*/\1/' >> "$work/viewer"
    "${anchor_env[@]}" "$bench" anchor "$work/$file.mp4" 700 394 2>/dev/null | tee -a "$work/anchor.log" | sed -E 's/.*: ([0-9.]+) CPU-s.*/\1/' >> "$work/anchor"
  done
  v=$(median < "$work/viewer"); a=$(median < "$work/anchor")
  echo "$file: viewer $(paste -sd' ' "$work/viewer") / libVLC GL $(paste -sd' ' "$work/anchor") CPU-s; medians $v / $a = $(echo "scale=2; $v / $a" | bc)x"
done
cat "$work/viewer.log" "$work/anchor.log"

for level in 0 14; do
  : > "$work/zoom$level"
  for run in 1 2 3; do
    "$bench" zoom "$work/trip_1080p.mp4" "$level" 8 2>/dev/null | tee -a "$work/zoom.log" | sed -E 's/.*: ([0-9.]+) CPU-s.*/\1/' >> "$work/zoom$level"
  done
done
z0=$(median < "$work/zoom0"); z14=$(median < "$work/zoom14")
echo "zoom: level 0 $(paste -sd' ' "$work/zoom0") / level 14 $(paste -sd' ' "$work/zoom14") CPU-s per s; medians $z0 / $z14, level 14 = $(echo "scale=2; $z14 / $z0" | bc)x level 0"
cat "$work/zoom.log"

for file in trip_1080p trip_4k; do
  : > "$work/paused"
  for run in 1 2 3; do
    "$bench" paused "$work/$file.mp4" 10 2>/dev/null | tee -a "$work/paused.log" | sed -E 's/.*: ([0-9.]+) CPU-s.*/\1/' >> "$work/paused"
  done
  echo "$file paused: $(paste -sd' ' "$work/paused") CPU-s per s; median $(median < "$work/paused")"
done
cat "$work/paused.log"

# Calls counted by uprobes: the pictures handed over (unlockFrame) and the
# paints (paintGL), which alone upload a picture, once.
probes=(probe_bench_playbackcost:unlock probe_bench_playbackcost:paint)
if perf probe -q -x "$bench" -a 'unlock=_ZN13VoVideoWindow11unlockFrameEv' -a 'paint=_ZN13VoVideoWindow7paintGLEv' 2>/dev/null; then
  probed=1
  events=$(printf -- '-e %s ' "${probes[@]}")
  count() { # mode args...
    perf stat -x, $events -o "$work/counts" "$bench" "$@" >/dev/null 2>&1 || true
    echo "$1 $(basename "$2"): $(awk -F, '/^[0-9]/ { sub(/.*:/, "", $3); printf "%s %s  ", $3, $1 }' "$work/counts" | sed 's/  $//')"
  }
  count viewer "$work/trip_1080p.mp4"
  count paused "$work/trip_1080p.mp4" 10
fi
