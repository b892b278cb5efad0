#!/usr/bin/env bash
# Side by side in one run: the direct raster path (PCL5+ at 600 dpi, on all cores and on two
# threads) against this program's PostScript of the same plot rendered by ghostscript to its
# 600-dpi PCL device (gs -sDEVICE=ljet4 -r600). Plots: a random walk of 1 million short
# vectors, 20,000 long vectors, the font sheet tiled 10 x 10, and a walk of 5 million vectors.
# Each command runs 5 times, the three in turn; the medians of wall time and peak memory are
# printed with the ratio to ghostscript's time, and the median processor time (user and system,
# all threads), which shows the work apart from how many cores the machine has free. With TAVO_BENCH_HUGE=1 the peak memory of a
# walk of 20 million vectors is measured too (it should be that of the 1-million walk).
# Usage: bench/raster_vs_ghostscript.sh [build folder with -DTAVO_BENCH=ON] (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${TAVO_BENCH_ROUNDS:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if [ "${TAVO_BENCH_HUGE:-0}" = 1 ]; then
  "$build/bench/make_bench_plot" "$dir" --raster --huge
else
  "$build/bench/make_bench_plot" "$dir" --raster
fi
tavo=$(realpath "$build/tavo")

# shellcheck source=bench/measure.sh
. bench/measure.sh

printf '%-8s %-22s %9s %9s %9s %9s  %s\n' plot command "median s" "peak MB" "cpu s" "x gs" goal
for plot in walk1m long text walk5m; do
  cd "$dir/$plot"
  "$tavo" plot.pci /FMT=PS /FILE=plot.ps /OPEN > /dev/null
  rm -f all two gs
  for _ in $(seq "$rounds"); do
    measure all "$tavo" plot.pci /FMT=PCL5+ /FILE=direct.pcl /OPEN
    measure two env TAVO_THREADS=2 "$tavo" plot.pci /FMT=PCL5+ /FILE=direct2.pcl /OPEN
    measure gs gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ljet4 -r600 -sOutputFile=gs.pcl plot.ps
  done
  cmp -s direct.pcl direct2.pcl || echo "$plot: the PCL of 2 threads differs from that of all cores"
  gs_s=$(median gs 1)
  case $plot in
    walk1m) goal_all="<= 0.20"; goal_two="<= 0.35" ;;
    walk5m) goal_all="<= 0.10"; goal_two="" ;;
    *) goal_all="<= 0.33"; goal_two="" ;;
  esac
  for run in all two gs; do
    s=$(median $run 1)
    kb=$(median $run 2)
    cpu=$(median $run 3)
    case $run in
      all) label="tavo PCL5+ all cores"; goal=$goal_all ;;
      two) label="tavo PCL5+ 2 threads"; goal=$goal_two ;;
      gs) label="gs ljet4 -r600"; goal="" ;;
    esac
    printf '%-8s %-22s %9.3f %9.1f %9.3f %9.3f  %s\n' "$plot" "$label" "$s" "$(echo "$kb / 1024" | bc -l)" \
      "$cpu" "$(echo "$s / $gs_s" | bc -l)" "$goal"
  done
  cd - > /dev/null
done

if [ -d "$dir/walk20m" ]; then
  cd "$dir/walk20m"
  rm -f all
  measure all "$tavo" plot.pci /FMT=PCL5+ /FILE=direct.pcl /OPEN
  read -r s kb cpu < all
  printf '%-8s %-22s %9.3f %9.1f %9.3f %9s  %s\n' walk20m "tavo PCL5+ all cores" "$s" "$(echo "$kb / 1024" | bc -l)" \
    "$cpu" - "peak memory as for walk1m, <= 32 MB"
fi
