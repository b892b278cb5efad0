#!/usr/bin/env bash
# The outputs of the page_drawings corpus checked by their readers: every PDF by qpdf and
# mutool, every SVG by xmllint, every PNG by pngcheck, every PostScript and EPS file by
# ghostscript. Prints each file a reader refuses; exit status 1 when there is one.
# Usage: fuzz/check_drawings.sh <build-fuzz folder> [corpus folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
corpus=$(realpath "${2:-$here/corpus/page_drawings}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
TAVO_FUZZ_OUTPUTS="$out" "$build/fuzz/fuzz_page_drawings" -runs=0 "$corpus" > "$out.log" 2>&1 || { cat "$out.log"; exit 1; }
rm -f "$out.log"
bad=0
count=0
for f in "$out"/*; do
  [ -e "$f" ] || continue
  count=$((count + 1))
  case "$f" in
    *.pdf) qpdf --check "$f" > /dev/null 2>&1 && mutool info "$f" > /dev/null 2>&1 ;;
    *.svg) xmllint --noout "$f" > /dev/null 2>&1 ;;
    *.png) pngcheck -q "$f" > /dev/null 2>&1 ;;
    *.ps | *.eps) timeout 60 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" > /dev/null 2>&1 ;;
  esac || { echo "refused by its reader: $(basename "$f")"; bad=1; }
done
echo "$count outputs checked"
exit $bad
