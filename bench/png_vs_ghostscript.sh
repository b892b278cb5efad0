#!/usr/bin/env bash
# Side by side in one run: this program's anti-aliased 300-dpi PNG of a plot (the whole run:
# decoding, the replay and paint's drawing, on all cores and on one thread, compressed PNG)
# against ghostscript's png16m at 300 dpi without anti-aliasing on our PostScript of the plot. Plots:
# the random walks of 1 and 5 million vectors of the raster comparison. Each command runs
# `rounds` times (default 5), in turn; the medians of wall time, peak memory and processor time
# are printed with the ratio to ghostscript's time. The pictures of one and all threads must be
# the same bytes; the same-ink fraction against ghostscript's picture is shown for reference.
# Usage: bench/png_vs_ghostscript.sh [build folder with -DTAVO_BENCH=ON] (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${TAVO_BENCH_ROUNDS:-5}
here=$(pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_bench_plot" "$dir" --raster > /dev/null
tavo=$(realpath "$build/tavo")

# shellcheck source=bench/measure.sh
. bench/measure.sh

printf '%-8s %-26s %9s %9s %9s %9s  %s\n' plot command "median s" "peak MB" "cpu s" "x gs" goal
for plot in walk1m walk5m; do
  cd "$dir/$plot"
  "$tavo" plot.pci /FMT=PS /FILE=plot.ps /OPEN > /dev/null
  rm -f all one gs
  for _ in $(seq "$rounds"); do
    measure all "$tavo" plot.pci /FMT=PNG /DPI=300 /FILE=all.png /OPEN
    measure one env TAVO_THREADS=1 "$tavo" plot.pci /FMT=PNG /DPI=300 /FILE=one.png /OPEN
    measure gs gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r300 -sOutputFile=gs.png plot.ps
  done
  cmp -s all.png one.png || echo "$plot: the PNG of one thread differs from that of all cores"
  gs_s=$(median gs 1)
  for run in all one gs; do
    case $run in
      all) label="tavo PNG all cores"; goal="<= 1.00, <= 64 MB" ;;
      one) label="tavo PNG 1 thread"; goal="" ;;
      gs) label="gs png16m -r300 (no AA)"; goal="" ;;
    esac
    [ "$plot" = walk1m ] || goal=""
    printf '%-8s %-26s %9.3f %9.1f %9.3f %9.3f  %s\n' "$plot" "$label" "$(median $run 1)" \
      "$(echo "$(median $run 2) / 1024" | bc -l)" "$(median $run 3)" "$(echo "$(median $run 1) / $gs_s" | bc -l)" "$goal"
  done
  printf '%-8s %s\n' "$plot" "$(/usr/bin/python3 "$here/tests/support/same_ink.py" all.png gs.png) (against gs)"
  cd - > /dev/null
done
