#!/usr/bin/env bash
# The repair of a recording over 4 GiB cut short: an hour and more of 720p
# (8 Mbit/s, sound, a GPS block a second) with no index, as a power loss
# leaves it, its media data's 64-bit size still unwritten. Prints the time,
# the peak memory of pelmora-track --repair and of reading the route of the
# cut recording. Usage: repair-large.sh BUILD_DIR [COPIES] (default 72, 4.3 GB)
set -euo pipefail
build=$(cd "$1" && pwd)
copies=${2:-72}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -f lavfi -i "testsrc2=size=1280x720:rate=30,noise=alls=12:allf=t" \
  -f lavfi -i sine=frequency=440:sample_rate=48000 -t 60 \
  -c:v libx264 -preset ultrafast -b:v 8M -maxrate 8M -bufsize 16M -g 30 -pix_fmt yuv420p \
  -c:a aac -b:a 128k "$work/base.mp4"
for s in $(seq 0 59); do
  printf '10 00 %02d 24 4 12 A N E 3500.%04d 13545.%04d 30 90 0 0 256\n' "$s" "$s" "$s"
done > "$work/records.txt"
"$build/tools/fixture/pelmora-fixture" convert --records "$work/records.txt" "$work/base.mp4" "$work/minute.MP4"
"$build/tools/fixture/pelmora-fixture" convert --records "$work/records.txt" "$work/base.mp4" "$work/reference.MP4"

# ftyp, then the minute's media data again and again under one mdat header.
python3 - "$work/minute.MP4" "$work/cut.MP4" "$copies" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
ftyp = struct.unpack('>I', data[:4])[0]
mdat = struct.unpack('>I', data[ftyp:ftyp + 4])[0]
payload = data[ftyp + 8:ftyp + mdat]
with open(sys.argv[2], 'wb') as out:
    out.write(data[:ftyp] + struct.pack('>I', 1) + b'mdat' + struct.pack('>Q', 0))
    for _ in range(int(sys.argv[3])):
        out.write(payload)
PY
echo "$(nproc) cores, $(uname -r); cut recording $(stat -c %s "$work/cut.MP4") bytes"
/usr/bin/time -f "route of the cut recording: %e s, %M KiB peak" \
  "$build/tools/track/pelmora-track" --format csv "$work/cut.MP4" 2>&1 >"$work/route.csv" | tail -1
echo "$(($(wc -l <"$work/route.csv") - 1)) samples in its route"
/usr/bin/time -f "repair: %e s, %M KiB peak" \
  "$build/tools/track/pelmora-track" --repair "$work/cut.MP4" --reference "$work/reference.MP4" -o "$work/fixed.MP4"
# What the repair's program (pelmora-track runs it in its place) holds
# before any work.
/usr/bin/time -f "pelmora-repair loaded: %M KiB" "$build/tools/track/pelmora-repair" --help >/dev/null
echo "repaired $(stat -c %s "$work/fixed.MP4") bytes; ffprobe: $(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/fixed.MP4") s"
"$build/tools/track/pelmora-track" --format csv "$work/fixed.MP4" | tail -n +2 | wc -l | sed 's/$/ samples read back from the repaired file/'
