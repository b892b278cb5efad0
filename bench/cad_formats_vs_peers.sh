#!/usr/bin/env bash
# Side by side in one run, on the random walk of 1 million short vectors: DXF against hp2xx's
# DXF of this program's HP-GL of the same plot (hp2xx -m dxf), time and file size; TIFF at 300
# dpi against ghostscript's Group 4 TIFF of this program's PostScript of the same plot
# (gs -sDEVICE=tiffg4 -r300), time; the sizes of both TIFFs are shown without a goal, since gs
# fits A4 at another scale than the raster formats. Each command runs 5 times in turn; the
# medians of wall time and peak memory are printed with the ratio to the peer's time.
# Usage: bench/cad_formats_vs_peers.sh [build folder with -DTAVO_BENCH=ON] (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${TAVO_BENCH_ROUNDS:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tavo=$(realpath "$build/tavo")
"$build/bench/make_bench_plot" "$dir" --raster

# shellcheck source=bench/measure.sh
. bench/measure.sh

cd "$dir/walk1m"
"$tavo" plot.pci /FMT=HPGL /FILE=plot.hpgl /OPEN > /dev/null
"$tavo" plot.pci /FMT=PS /FILE=plot.ps /OPEN > /dev/null
rm -f dxf hp2xx tiff gs
for _ in $(seq "$rounds"); do
  measure dxf "$tavo" plot.pci /FMT=DXF /FILE=tavo.dxf /OPEN
  measure hp2xx hp2xx -q -m dxf -f hp2xx.dxf plot.hpgl
  measure tiff "$tavo" plot.pci /FMT=TIFF /FILE=tavo.tif /OPEN
  measure gs gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffg4 -r300 -sOutputFile=gs.tif plot.ps
done

printf '%-22s %9s %9s %9s %12s  %s\n' command "median s" "peak MB" "x peer" "file bytes" goal
row() {  # label, measurements, peer measurements, file, goal
  local s kb peer
  s=$(median "$2" 1)
  kb=$(median "$2" 2)
  peer=$(median "$3" 1)
  printf '%-22s %9.3f %9.1f %9.3f %12d  %s\n' "$1" "$s" "$(echo "$kb / 1024" | bc -l)" "$(echo "$s / $peer" | bc -l)" \
    "$(stat -c %s "$4")" "$5"
}
row "tavo DXF" dxf hp2xx tavo.dxf "time <= 0.5 x hp2xx, file <= hp2xx's"
row "hp2xx -m dxf" hp2xx hp2xx hp2xx.dxf ""
row "tavo TIFF 300 dpi" tiff gs tavo.tif "time <= 0.33 x gs"
row "gs tiffg4 -r300" gs gs gs.tif ""
