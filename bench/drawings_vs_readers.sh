#!/usr/bin/env bash
# Side by side in one run, on the benchmark plot of 1 million random vectors on A4: this
# program's PDF against ghostscript's pdfwrite on our PostScript, our SVG against hp2xx -m svg
# on our HP-GL, and our 300-dpi anti-aliased PNG against ghostscript's png16m at 300 dpi on our
# PostScript. Each command runs `runs` times (default 5); the median wall time, the largest
# peak memory and the output size are printed. Our writers also run on a plot of a quarter of
# the vectors, to show how peak memory follows the plot size.
# Usage: bench/drawings_vs_readers.sh [build folder with -DTAVO_BENCH=ON] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_bench_plot" "$dir"
tavo=$(realpath "$build/tavo")
make_plot=$(realpath "$build/bench/make_bench_plot")
cd "$dir"
# The inputs of the other programs: our PostScript and HP-GL of the same plot.
"$tavo" raster.pci /FMT=PS /FILE=plot.ps /OPEN > /dev/null
"$tavo" raster.pci /FMT=HPGL /FILE=plot.hpgl /OPEN > /dev/null

measure() {  # label, output file, command...
  local label=$1 output=$2
  shift 2
  : > times
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -a -o times "$@" > /dev/null 2>&1
  done
  local median kb
  median=$(cut -d' ' -f1 times | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  kb=$(cut -d' ' -f2 times | sort -n | tail -1)
  printf '%-44s %7.2f s %8.1f MB %9.2f MB out\n' "$label" "$median" "$(echo "$kb / 1024" | bc -l)" \
    "$(echo "$(stat -c %s "$output") / 1048576" | bc -l)"
}

echo "median of $runs runs; peak memory; output size"
measure "tavo /FMT=PDF" ours.pdf "$tavo" raster.pci /FMT=PDF /FILE=ours.pdf /OPEN
measure "gs -sDEVICE=pdfwrite plot.ps" gs.pdf gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile=gs.pdf plot.ps
measure "tavo /FMT=SVG" ours.svg "$tavo" raster.pci /FMT=SVG /FILE=ours.svg /OPEN
measure "hp2xx -m svg plot.hpgl" hp2xx.svg hp2xx -q -m svg -f hp2xx.svg plot.hpgl
measure "tavo /FMT=PNG /DPI=300 (anti-aliased)" ours.png "$tavo" raster.pci /FMT=PNG /DPI=300 /FILE=ours.png /OPEN
measure "gs -sDEVICE=png16m -r300 plot.ps" gs.png gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r300 -sOutputFile=gs.png plot.ps
# Peak memory against plot size: the same kind of plot with a quarter of the vectors.
"$make_plot" "$dir" 250000 quarter.pci
measure "tavo /FMT=PDF, 250,000 vectors" ours.pdf "$tavo" quarter.pci /FMT=PDF /FILE=ours.pdf /OPEN
measure "tavo /FMT=SVG, 250,000 vectors" ours.svg "$tavo" quarter.pci /FMT=SVG /FILE=ours.svg /OPEN
measure "tavo /FMT=PNG /DPI=300, 250,000 vectors" ours.png "$tavo" quarter.pci /FMT=PNG /DPI=300 /FILE=ours.png /OPEN
