#!/usr/bin/env bash
# The untouched copy of a one-minute range across two one-minute 1080p30
# dash-cam recordings (about 12 Mbit/s, a key frame a second, sound, a GPS
# log) against cp of the same bytes, and its overlay copy against ffmpeg
# encoding the same range. Usage: clip-copy.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 1 2; do
  ffmpeg -v error -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=12:allf=t" \
    -f lavfi -i sine=frequency=440:sample_rate=48000 -t 60 \
    -c:v libx264 -preset ultrafast -b:v 12M -maxrate 12M -bufsize 24M -g 30 -pix_fmt yuv420p \
    -c:a aac -b:a 128k "$work/base$n.mp4"
  for s in $(seq 0 59); do
    printf '10 %02d %02d 24 4 12 A N E 3500.%04d 13545.%04d 30 90 0 0 256\n' "$n" "$s" "$s" "$s"
  done > "$work/records$n.txt"
  "$build/tools/fixture/pelmora-fixture" convert --records "$work/records$n.txt" "$work/base$n.mp4" \
    "$work/2024_0412_10${n}000_00$n.MP4"
done
mkdir "$work/out"
echo "$(nproc) cores, $(uname -r)"
QT_QPA_PLATFORM=offscreen "$build/bench/clip/bench_clipcopy" 30 90 "$work/out" "$work"/2024_0412_10*.MP4
