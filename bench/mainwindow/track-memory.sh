#!/bin/bash
# Track memory against an earlier revision, in one run: bench_trackmemory is
# built into that revision too, both read the same recordings, taken in turns.
#
#   bench/mainwindow/track-memory.sh [ANCHOR [RUNS]]
#
# ANCHOR: a revision (default: the one before samples became plain values).
# BUILD: this tree's build folder (default build). Needs xvfb-run.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build}
anchor=${1:-$(git -C "$here" log -1 --format=%H -S'class VoGPSModel : public QObject' -- src/track/vogpsmodel.h)^}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/anchor"
git -C "$here" archive "$anchor" | tar -x -C "$work/anchor"
cp "$here/bench/eventloopstall.h" "$work/anchor/bench/"
cp "$here/bench/mainwindow/bench_trackmemory.cpp" "$here/bench/mainwindow/windowopen.h" "$here/bench/mainwindow/manyrecordings.h" \
  "$work/anchor/bench/mainwindow/"
grep -q bench_trackmemory "$work/anchor/bench/mainwindow/CMakeLists.txt" \
  || sed -n '/^# Track memory/,/^$/p' "$here/bench/mainwindow/CMakeLists.txt" >> "$work/anchor/bench/mainwindow/CMakeLists.txt"
echo "building $(git -C "$here" rev-parse --short "$anchor") and this tree" >&2
cmake -S "$work/anchor" -B "$work/anchor/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$work/anchor.log"
cmake --build "$work/anchor/build" -j5 --target bench_trackmemory >> "$work/anchor.log"
cmake --build "$build" -j5 --target bench_trackmemory > /dev/null

old=$work/anchor/build/bench/mainwindow/bench_trackmemory
new=$build/bench/mainwindow/bench_trackmemory
"$new" make "$work/recordings"

# Each run in its own home, so no settings or caches are shared.
measure() {
  local program=$1 mode=$2 home
  home=$(mktemp -d -p "$work")
  if [ "$mode" = window ]; then
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$program" window "$work/recordings"
  else
    HOME=$home XDG_CACHE_HOME=$home/cache "$program" "$mode" "$work/recordings"
  fi
}
for ((i = 0; i < runs; i++)); do
  for mode in models window; do
    measure "$old" $mode | sed 's/^/old /' >> "$work/figures"
    measure "$new" $mode | sed 's/^/new /' >> "$work/figures"
  done
done

# Medians of each figure, the anchor beside this tree, and their ratio.
python3 - "$work/figures" <<'EOF'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    side, name, value = line.split()
    figures.setdefault(name, {}).setdefault(side, []).append(float(value))
print(f"{'figure':28} {'anchor':>10} {'this tree':>10} {'ratio':>7}")
for name, sides in figures.items():
    old = statistics.median(sides.get('old', [0]))
    new = statistics.median(sides.get('new', [0]))
    ratio = f"{new / old:.2f}x" if old else "-"
    print(f"{name:28} {old:10.1f} {new:10.1f} {ratio:>7}")
EOF
