#!/usr/bin/env bash
# Drift between two channels of one moment over a 5-minute play: two 1080p30
# recordings whose frames carry their number (pelmora-fixture channel), the
# front with sound, played in step by the controller; the frames apart at
# the end and at most, read from every picture. Usage:
# channel-drift.sh BUILD_DIR [SECONDS] [--busy]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-300}
work=${PELMORA_BENCH_WORK:-/tmp/pelmora-channel-drift}
mkdir -p "$work"
fixture="$build/tools/fixture/pelmora-fixture"
front="$work/front-$seconds.mp4"
rear="$work/rear-$seconds.mp4"
[ -f "$front" ] || "$fixture" channel --size 1920x1080 --rate 30 --seconds "$seconds" --sound "$front"
[ -f "$rear" ] || "$fixture" channel --size 1920x1080 --rate 30 --seconds "$seconds" --source smptehdbars "$rear"
printf 'pcm.!default {\n  type null\n}\n' > "$work/asound.conf"
ALSA_CONFIG_PATH="$work/asound.conf" "$build/bench/playback/bench_channeldrift" "$front" "$rear" "$seconds" ${3:-}
