#!/usr/bin/env bash
# Runs two builds over the same plots to PNG with a set of switch combinations and compares
# every page picture by its ink (tests/compare_png_ink.py: ink matched within one pixel for at
# least 99 % of the pixels), and the console text byte for byte.
# Usage: tests/compare_png.sh <old tavo> <new tavo> [plot files with TAVO.CFG beside them...]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plots=("$here/samples/house.pci" "$here/samples/font_sheet.pci" "$@")
variants=("" "/DPI=300" "/PAPER=FIT /DPI=100" "/WIDTH=159999999 /DPI=200" "/ROT=30 /PAPER=A3" "/MERGE /DPI=72")
fails=0
runs=0
for plot in "${plots[@]}"; do
  for v in "${!variants[@]}"; do
    for side in old new; do
      d="$work/$side"
      rm -rf "$d" && mkdir -p "$d"
      cp "$plot" "$d/in.pci"
      cp "$(dirname "$plot")/TAVO.CFG" "$d/"
      bin=$old
      [ "$side" = new ] && bin=$new
      # shellcheck disable=SC2086
      (cd "$d" && timeout 60 "$bin" in.pci /FMT=PNG /FILE=o.png /OPEN ${variants[$v]} < /dev/null > console 2>&1; echo "exit $?" >> console)
    done
    runs=$((runs + 1))
    what="$(basename "$plot") ${variants[$v]}"
    if ! cmp -s "$work/old/console" "$work/new/console"; then
      echo "CONSOLE DIFFERS: $what"
      diff "$work/old/console" "$work/new/console" | head -5
      fails=$((fails + 1))
    fi
    for page in "$work/old"/o*.png; do
      name=$(basename "$page")
      if [ ! -e "$work/new/$name" ]; then
        echo "MISSING PAGE: $what $name"
        fails=$((fails + 1))
        continue
      fi
      if ! result=$("$here/tests/compare_png_ink.py" "$page" "$work/new/$name"); then
        echo "INK DIFFERS: $what $name: $result"
        fails=$((fails + 1))
      else
        echo "same ink: $what $name: $result"
      fi
    done
  done
done
echo "$runs runs compared, $fails differ"
[ "$fails" -eq 0 ]
