#!/usr/bin/env bash
# CPU seconds of the viewer playing a 20 s 1080p30 and a 10 s 4K recording to
# the end, against libVLC drawing the same files itself (its GL output) in a
# window of the viewer's picture size, both with their sound, medians of 5
# taken in turns; CPU per second at zoom levels 0 and 14 with the picture
# full screen at 1920 x 1080; CPU per second while paused, against libVLC's
# GL output paused; and, where perf
# can place uprobes (as root), how many pictures libVLC handed over and how
# many paints there were. Then two channels of one moment (front and rear,
# 20 s of 1080p30 each, the rear in the quarter-size inset): the viewer's
# CPU seconds against its own for the front alone and against two libVLC GL
# players at the same two sizes, and the first picture of both against the
# first of one. Usage:
# playback-cost.sh BUILD_DIR [channels] (runs under its own Xvfb; with
# "channels", the two-channel figures alone).
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
build=$(cd "$1" && pwd)
parts=${2:-all}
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
cpu_of() { sed -E 's/.*: ([0-9.]+) CPU-s.*/\1/'; }
# Two decimals unless a third argument says how many.
ratio() { echo "scale=${3:-2}; $1 / $2" | bc; }

# The front with its sound, the rear silent as cameras record it; named as
# a camera names the channels of one moment.
mkdir -p "$work/card"
front="$work/card/20240412_101500F.MP4"
rear="$work/card/20240412_101500R.MP4"
cp "$work/trip_1080p.mp4" "$front"
ffmpeg -v error -f lavfi -i smptehdbars=size=1920x1080:rate=30 -t 20 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$rear"
: > "$work/one" ; : > "$work/two" ; : > "$work/anchors" ; : > "$work/first1" ; : > "$work/first2"
for run in 1 2 3 4 5; do
  "$bench" viewer "$front" 2>/dev/null | tee -a "$work/channels.log" | cpu_of >> "$work/one"
  "$bench" viewer "$front" "$rear" 2>/dev/null | tee -a "$work/channels.log" | cpu_of >> "$work/two"
  "${anchor_env[@]}" "$bench" anchor "$front" 700 394 "$rear" 175 98 2>/dev/null | tee -a "$work/channels.log" | cpu_of >> "$work/anchors"
  "$bench" first "$front" 2>/dev/null | tee -a "$work/channels.log" | sed -E 's/.*: ([0-9]+) ms/\1/' >> "$work/first1"
  "$bench" first "$front" "$rear" 2>/dev/null | tee -a "$work/channels.log" | sed -E 's/.*: ([0-9]+) ms/\1/' >> "$work/first2"
done
one=$(median < "$work/one"); two=$(median < "$work/two"); anchors=$(median < "$work/anchors")
f1=$(median < "$work/first1"); f2=$(median < "$work/first2")
echo "two channels: viewer $(paste -sd' ' "$work/two") / one channel $(paste -sd' ' "$work/one") / two libVLC GL players $(paste -sd' ' "$work/anchors") CPU-s; medians $two / $one / $anchors: $(ratio "$two" "$one")x one channel, $(ratio "$two" "$anchors")x the two players"
echo "first picture: both channels $(paste -sd' ' "$work/first2") / one $(paste -sd' ' "$work/first1") ms; medians $f2 / $f1 = $(ratio "$f2" "$f1")x"
cat "$work/channels.log"
if [ "$parts" = channels ]; then
  exit 0
fi

for file in trip_1080p trip_4k; do
  : > "$work/viewer" ; : > "$work/anchor"
  for run in 1 2 3 4 5; do
    "$bench" viewer "$work/$file.mp4" 2>/dev/null | tee -a "$work/viewer.log" | cpu_of >> "$work/viewer"
    "${anchor_env[@]}" "$bench" anchor "$work/$file.mp4" 700 394 2>/dev/null | tee -a "$work/anchor.log" | cpu_of >> "$work/anchor"
  done
  v=$(median < "$work/viewer"); a=$(median < "$work/anchor")
  echo "$file: viewer $(paste -sd' ' "$work/viewer") / libVLC GL $(paste -sd' ' "$work/anchor") CPU-s; medians $v / $a = $(ratio "$v" "$a")x"
done
cat "$work/viewer.log" "$work/anchor.log"

for level in 0 14; do
  : > "$work/zoom$level"
  for run in 1 2 3; do
    "$bench" zoom "$work/trip_1080p.mp4" "$level" 8 2>/dev/null | tee -a "$work/zoom.log" | cpu_of >> "$work/zoom$level"
  done
done
z0=$(median < "$work/zoom0"); z14=$(median < "$work/zoom14")
echo "zoom: level 0 $(paste -sd' ' "$work/zoom0") / level 14 $(paste -sd' ' "$work/zoom14") CPU-s per s; medians $z0 / $z14, level 14 = $(ratio "$z14" "$z0")x level 0"
cat "$work/zoom.log"

for file in trip_1080p trip_4k; do
  : > "$work/paused" ; : > "$work/anchorpaused"
  for run in 1 2 3; do
    "$bench" paused "$work/$file.mp4" 10 2>/dev/null | tee -a "$work/paused.log" | cpu_of >> "$work/paused"
    "${anchor_env[@]}" "$bench" anchorpaused "$work/$file.mp4" 700 394 10 2>/dev/null | tee -a "$work/paused.log" | cpu_of >> "$work/anchorpaused"
  done
  p=$(median < "$work/paused"); a=$(median < "$work/anchorpaused")
  echo "$file paused: viewer $(paste -sd' ' "$work/paused") / libVLC GL $(paste -sd' ' "$work/anchorpaused") CPU-s per s; medians $p / $a = $(ratio "$p" "$a" 3)x"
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
