#!/usr/bin/env bash
# Process start to first picture: the viewer against libVLC's own player,
# for a 10-second 1080p recording and for a 1-hour 1080p recording with a
# 10 Hz GPS log (36,000 records). Then, for the viewer and the 10-second
# recording, its first seconds (bench_smoothstart): the longest gap between
# painted pictures in the 5 s after the first one, and the longest stall of
# the window's thread from the start to 10 s.
#
#   bench/startup/first-picture.sh BUILD_DIR [RUNS]
#
# Needs an X server with nothing else on it, e.g.
#   xvfb-run -s "-screen 0 1280x1024x24" bench/startup/first-picture.sh build 7
# Prints the median and the range over RUNS runs, in milliseconds. libVLC's
# own video outputs are in Debian's vlc-plugin-video-output: it is fetched
# with apt-get download and unpacked into the work folder for the anchor
# alone, never installed (installed, it makes every libVLC program print
# "Failed to open VDPAU backend").
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
work=${PELMORA_BENCH_WORK:-/tmp/pelmora-first-picture}
mkdir -p "$work"
cd "$work"

square="drawbox=x=760:y=340:w=400:h=400:color=0xff00ff:t=fill"
make_base() { # name seconds rate
  [ -f "$1" ] || ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=$3,$square" \
    -f lavfi -i sine=frequency=440:sample_rate=16000 -t "$2" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -ac 1 -c:a aac -b:a 32k "$1"
}
make_base base-10s.mp4 10 30
# An hour at 2 frames a second: the index of a long file without encoding
# 108,000 frames.
make_base base-1h.mp4 3600 2

make_records() { # name count (10 Hz)
  [ -f "$1" ] || awk -v n="$2" 'BEGIN { for (i = 0; i < n; i++) { t = int(i / 10);
    printf "%d %d %d 24 4 12 A N E %.4f %.4f %.2f %.2f %d %d 256\n", 8 + int(t / 3600), int(t / 60) % 60, t % 60,
      3500 + 0.3 * sin(i / 1800), 13545 + 0.4 * cos(i / 1800), 20 + 5 * sin(i / 300), (i / 10) % 360,
      int(20 * sin(i / 10)), int(15 * cos(i / 30)) } }' > "$1"
}
make_records records-10s.txt 100
make_records records-1h.txt 36000
fixture="$build/tools/fixture/pelmora-fixture"
[ -f 2024_0412_080000_10s.MP4 ] || "$fixture" convert --records records-10s.txt base-10s.mp4 2024_0412_080000_10s.MP4
[ -f 2024_0412_090000_1h.MP4 ] || "$fixture" convert --records records-1h.txt base-1h.mp4 2024_0412_090000_1h.MP4

if [ ! -f vout/plugins/plugins.dat ]; then
  rm -rf vout unpacked && mkdir -p vout/plugins
  (cd vout && apt-get download vlc-plugin-video-output >/dev/null)
  dpkg -x vout/vlc-plugin-video-output_*.deb unpacked
  lib=unpacked/usr/lib/x86_64-linux-gnu/vlc
  cp "$lib"/plugins/video_output/lib{gl,glx,xcb_window,xcb_x11}_plugin.so vout/plugins/
  cp "$lib"/libvlc_xcb_events.so* vout/
  /usr/lib/x86_64-linux-gnu/vlc/vlc-cache-gen vout/plugins
fi

# Each run of the viewer starts with its own empty settings and caches, as
# a first start does; sound goes to ALSA's null device for both.
printf 'pcm.!default {\n  type null\n}\nctl.!default {\n  type hw\n  card 0\n}\n' > asound.conf
export ALSA_CONFIG_PATH=$work/asound.conf
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
probe="$build/bench/startup/bench_firstpicture"

# One run of each program in turn, so that a busy machine weighs on all of
# them alike; the times of each go to a file of its own.
measure() { # file command...
  local file=$1
  shift
  "$probe" 30000 "$@" 2>/dev/null >>"$file" || true
  sleep 0.5
}
report() { # label file
  printf '%-44s' "$1"
  sort -n "$2" | awk '{ t[NR] = $1 } END { printf "median %5d ms  (%d to %d, %d runs)\n", t[int((NR + 1) / 2)], t[1], t[NR], NR }'
}

viewer() {
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    "$build/src/app/pelmora-viewer" "$@"
}
export -f viewer
export build work

for recording in 2024_0412_080000_10s.MP4 2024_0412_090000_1h.MP4; do
  rm -f times-*.txt
  for _ in $(seq "$runs"); do
    VLC_PLUGIN_PATH=$work/vout/plugins LD_LIBRARY_PATH=$work/vout \
      measure times-x11.txt "$build/bench/startup/bench_vlcplayer" "$work/$recording" --vout=xcb_x11
    VLC_PLUGIN_PATH=$work/vout/plugins LD_LIBRARY_PATH=$work/vout \
      measure times-gl.txt "$build/bench/startup/bench_vlcplayer" "$work/$recording" --vout=gl
    measure times-viewer.txt bash -c 'viewer "$0"' "$work/$recording"
  done
  echo "$recording:"
  report "  libVLC's own player, X11 output" times-x11.txt
  report "  libVLC's own player, OpenGL output" times-gl.txt
  report "  the viewer" times-viewer.txt
done
smooth() {
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    "$build/src/app/bench_smoothstart" "$work/2024_0412_080000_10s.MP4" 2>/dev/null
}
rm -f times-*.txt
for _ in $(seq "$runs"); do
  smooth > smooth.txt || true
  sed -n 's/.*in the 5 s after it: \([0-9]*\) ms.*/\1/p' smooth.txt >> times-gap.txt
  sed -n 's/.*in the first 10 s: \([0-9]*\) ms.*/\1/p' smooth.txt >> times-stall.txt
  cat smooth.txt >> smooth.log
  sleep 0.5
done
echo "2024_0412_080000_10s.MP4, the viewer's first seconds:"
report "  longest gap between pictures, first 5 s" times-gap.txt
report "  longest stall of the window, 0 to 10 s" times-stall.txt
cat smooth.log
rm -rf "$work"/home.* times-*.txt smooth.txt smooth.log
