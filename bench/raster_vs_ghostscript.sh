#!/usr/bin/env bash
# Side by side in one run: the direct raster path (PCL5+ and ESCP24+ at 600 and 360 dpi)
# against this program's PostScript rendered by ghostscript to a 600-dpi PCL device, on the
# benchmark plot of 1 million random vectors on A4. Prints wall time and peak memory of each.
# Usage: bench/raster_vs_ghostscript.sh [build folder with -DTAVO_BENCH=ON] (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_bench_plot" "$dir"
tavo=$(realpath "$build/tavo")

measure() {  # label, command...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$dir/time" "$@" > /dev/null 2>&1
  read -r seconds kb < "$dir/time"
  printf '%-34s %7.2f s %8.1f MB\n' "$label" "$seconds" "$(echo "$kb / 1024" | bc -l)"
}

cd "$dir"
measure "tavo /FMT=PCL5+ (600 dpi)" "$tavo" raster.pci /FMT=PCL5+ /FILE=direct.pcl /OPEN
measure "tavo /FMT=ESCP24+ (360x180 dpi)" "$tavo" raster.pci /FMT=ESCP24+ /FILE=direct.escp /OPEN
measure "tavo /FMT=PS" "$tavo" raster.pci /FMT=PS /FILE=plot.ps /OPEN
measure "gs -sDEVICE=ljet4 -r600 plot.ps" gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ljet4 -r600 -sOutputFile=gs.pcl plot.ps
