#!/usr/bin/env bash
# Files per second: an archive of small plots converted by one /BATCH run, and by a shell loop
# that runs the program once per file (the way a script converts an archive without /BATCH).
# Usage: bench/batch_vs_loop.sh <build folder> [count (1000)] [format (HPGL)] [jobs (all)]
set -euo pipefail
build=$(realpath "$1")
count=${2:-1000}
format=${3:-HPGL}
jobs=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_small_plots" "$work/archive" "$count"
cp "$work/archive/TAVO.CFG" "$work/"
cd "$work"
mkdir batch loop

now() { date +%s.%N; }
rate() { awk -v n="$count" -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", n / (b - a) }'; }

t0=$(now)
"$build/tavo" /BATCH archive/*.pci /FMT="$format" /FILE=batch ${jobs:+/JOBS=$jobs} > batch.txt || true
t1=$(now)
for f in archive/*.pci; do
  b=${f##*/}
  "$build/tavo" "$f" /FMT="$format" /FILE="loop/${b%.pci}.${format,,}" > "loop/${b%.pci}.log" || true
done
t2=$(now)

converted=$(grep -c ' -> ' batch.txt || true)
echo "plots: $count, format: $format, processors: $(nproc), /JOBS=${jobs:-default}"
echo "batch: $(rate "$t0" "$t1") files/s ($converted converted)"
echo "loop:  $(rate "$t1" "$t2") files/s"
awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN { printf "speed-up: %.1fx\n", (c - b) / (b - a) }'
