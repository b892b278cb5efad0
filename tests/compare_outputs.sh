#!/usr/bin/env bash
# Runs two builds of the program over the same plots, every output format and a set of
# switch combinations, and reports every output file or console text that differs.
# Usage: tests/compare_outputs.sh <old tavo> <new tavo> [extra plot files...]
#   TAVO_COMPARE_CORPUS=<n>  plots taken from the fuzz corpus (default 40; 0 for none)
#   TAVO_COMPARE_FORMATS="PS PCL5+"  only these formats
#   TAVO_COMPARE_ENV="TAVO_THREADS=1 TAVO_THREADS=7"  each word is run as its own variant for
#                            the new binary (the old one always runs without it)
#   TAVO_COMPARE_JOBS=<n>    plots compared at once (default 4)
# The raster formats get more variants: every dot width on every pen, A3, turns, /MERGE and
# /SCALE=; with TAVO_COMPARE_ENV="TAVO_THREADS=1 TAVO_THREADS=2 ..." this is the check of a
# change to the rasterizer.
# Corpus plots that the old binary cannot convert to PostScript within 3 seconds are left out:
# they are the input bombs, whose limits are tested elsewhere.
# Exit status 0 when everything is identical.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

formats=${TAVO_COMPARE_FORMATS:-"PCI 960 MAP HPGL HPGL2 PS EPS PDF SVG CCRF PCL PCL4 PCL5 PCL5+ ESCP9- ESCP9 ESCP9+ ESCP24 ESCP24+ BJ300 BJ300+ SCRN SCRNI SCRNM"}
variants=(
  ""
  "/ROT=90"
  "/ROT=45 /MIRROR=X"
  "/SCALE=0.5;2"
  "/MERGE"
  "/PENS=123456788 /WIDTH=123456789"
  "/PAPER=A3 /WIDTH=999999999"
  "/DOTS /STEPS=1016"
  "/SPECIAL=SOLIDLINES /SPECIAL=NOWINDOW"
)
# The raster formats also draw with every dot width on every pen, on A4 and A3, turned and
# merged.
raster_formats=" CCRF PCL PCL4 PCL5 PCL5+ ESCP9- ESCP9 ESCP9+ ESCP24 ESCP24+ BJ300 BJ300+ "
raster_variants=(
  "/WIDTH=111111111 /ROT=90"
  "/WIDTH=222222222"
  "/WIDTH=333333333 /PAPER=A3"
  "/WIDTH=444444444 /MERGE"
  "/WIDTH=555555555 /SCALE=0.7;1.3"
  "/WIDTH=666666666 /ROT=270 /PAPER=A3"
  "/WIDTH=777777777"
  "/WIDTH=888888888 /ROT=45"
  "/WIDTH=999999999 /MERGE /PAPER=A3"
)

# Each plot gets a folder of its own with its TAVO.CFG.
plots=()
add_plot() {  # source file, configuration file
  local d="$work/plot${#plots[@]}"
  mkdir -p "$d"
  cp "$1" "$d/in.pci"
  cp "$2" "$d/TAVO.CFG"
  plots+=("$d")
}
add_plot "$here/samples/house.pci" "$here/samples/TAVO.CFG"
add_plot "$here/samples/font_sheet.pci" "$here/samples/TAVO.CFG"
for extra in "$@"; do add_plot "$extra" "$(dirname "$extra")/TAVO.CFG"; done

# Fuzz corpus entries: three header bytes give the link settings, the rest is the plot.
corpus=${TAVO_COMPARE_CORPUS:-40}
if [ "$corpus" -gt 0 ]; then
  mapfile -t entries < <(ls -S "$here/fuzz/corpus/input_pass" | head -n $((corpus * 4)) | awk 'NR % 4 == 1')
  for e in "${entries[@]}"; do
    f="$here/fuzz/corpus/input_pass/$e"
    python3 - "$f" "$work/cfg" "$work/body" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
h = (data + b'\0\0\0')[:3]
syncs = 2 if h[0] & 1 else 1
checksum = 'T' if h[0] & 2 else 'F'
xon = 'F' if h[0] & 4 else 'T'
open(sys.argv[2], 'w').write(f"corpus\n{syncs}\n{h[1] & 0x7f}\n{h[2] & 0x1f}\n{checksum}\n{xon}\n")
open(sys.argv[3], 'wb').write(data[3:])
EOF
    mkdir -p "$work/probe"
    cp "$work/body" "$work/probe/in.pci"
    cp "$work/cfg" "$work/probe/TAVO.CFG"
    if (cd "$work/probe" && ulimit -f 100000 && timeout 3 "$old" in.pci /FMT=PS /FILE=o /OPEN < /dev/null > /dev/null 2>&1); [ $? -le 1 ]; then
      add_plot "$work/body" "$work/cfg"
    fi
  done
fi

events="$work/events"
printf '0 key esc\n' > "$events"

# run <binary> <folder> <tag> <format> <switches>: output files and console text into the folder.
run() {
  local bin=$1 dir=$2 tag=$3 fmt=$4 sw=$5 envs=${6:-}
  local out="$dir/$tag"
  mkdir -p "$out" "$dir/capture"
  (
    cd "$dir" || exit
    ulimit -f 1000000
    # shellcheck disable=SC2086
    # A fixed document date: PDF carries it.
    env SOURCE_DATE_EPOCH=946684800 TAVO_SCREEN=memory TAVO_EVENTS="$events" TAVO_CAPTURE=capture $envs \
      timeout 30 "$bin" in.pci /FMT="$fmt" /FILE=o /OPEN $sw < /dev/null > console 2>&1
    printf '\nexit %s\n' "$?" >> console
  )
  # The date is the only text allowed to differ.
  sed -i -e 's/^%%CreationDate: .*\r$/%%CreationDate: X\r/' "$dir/o" 2> /dev/null
  mv "$dir/console" "$dir/capture" "$out/"
  # The output and, for the formats that write a file a page, the files of further pages:
  # "o.2", "o.3" ... ("o-2" in older builds), kept as "page-2" ... so that their bytes compare
  # across the two namings (the console names them either way).
  if [ -e "$dir/o" ]; then mv "$dir/o" "$out/"; fi
  for f in "$dir"/o-* "$dir"/o.*; do
    if [ -e "$f" ]; then mv "$f" "$out/page-${f##*/o?}"; fi
  done
}

extra_env=(${TAVO_COMPARE_ENV:-""})
[ ${#extra_env[@]} -eq 0 ] && extra_env=("")

# compare_plot <folder>: every format and variant of one plot; counts and differences into
# the folder's result file.
compare_plot() {
  local d=$1 total=0 diffs=0
  : > "$d/differences"
  for fmt in $formats; do
    local these=("${variants[@]}")
    if [[ "$raster_formats" == *" $fmt "* ]]; then these+=("${raster_variants[@]}"); fi
    for v in "${!these[@]}"; do
      run "$old" "$d" "old-$fmt-$v" "$fmt" "${these[$v]}"
      # A run that the time limit ended has no defined output to compare (input bombs). Its
      # last console line may be unfinished, with the exit status appended to it.
      if tail -n 1 "$d/old-$fmt-$v/console" | grep -q "exit 124$"; then
        echo "not compared (the old build ran out of time): $(basename "$d") /FMT=$fmt ${these[$v]}" >> "$d/differences"
        rm -rf "$d/old-$fmt-$v"
        continue
      fi
      for e in "${!extra_env[@]}"; do
        run "$new" "$d" "new-$fmt-$v-$e" "$fmt" "${these[$v]}" "${extra_env[$e]}"
        total=$((total + 1))
        if ! diff -r -q "$d/old-$fmt-$v" "$d/new-$fmt-$v-$e" > /dev/null; then
          diffs=$((diffs + 1))
          {
            echo "DIFFERS: $(basename "$d") /FMT=$fmt ${these[$v]} ${extra_env[$e]}"
            diff -r -q "$d/old-$fmt-$v" "$d/new-$fmt-$v-$e" | head -5
          } >> "$d/differences"
        fi
        rm -rf "$d/new-$fmt-$v-$e"
      done
      rm -rf "$d/old-$fmt-$v"
    done
  done
  echo "$total $diffs" > "$d/result"
}

jobs=${TAVO_COMPARE_JOBS:-4}
for d in "${plots[@]}"; do
  while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
  compare_plot "$d" &
done
wait

total=0
diffs=0
for d in "${plots[@]}"; do
  read -r t n < "$d/result"
  total=$((total + t))
  diffs=$((diffs + n))
  cat "$d/differences"
done
echo "$total runs compared over ${#plots[@]} plots, $diffs differ"
[ "$diffs" -eq 0 ]
