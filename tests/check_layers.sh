#!/usr/bin/env bash
# The folders are layers: a file may include headers of its own folder and of the folders
# below it, never of one above. Prints every include that points up; exit status 1 if any.
# Also: the output pass never sees the input pass's run context nor any other part of the
# reading side, only the replay reads records, and every folder's namespace is its name
# (blocks that only forward-declare names of other folders aside).
set -uo pipefail
cd "$(dirname "$0")/.."
layers=(platform core paint record geometry state render layout archive input pipeline symbols decoder vector_out page_out preview app api python)
rank() { local i; for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
bad=0
for dir in "${layers[@]}"; do
  own=$(rank "$dir")
  while IFS=: read -r file _ include; do
    target=${include#*\"}
    target=${target%%/*}
    r=$(rank "$target")
    if [ "$r" -gt "$own" ]; then
      echo "$file includes $target/ from above: $include"
      bad=1
    fi
  done < <(grep -Hn '^#include "' "$dir"/*.h "$dir"/*.cpp 2>/dev/null)
done
for dir in vector_out page_out preview; do
  if grep -Hn '#include "state/run_context.h"' "$dir"/*.h "$dir"/*.cpp 2>/dev/null; then bad=1; fi
done
# The writing side (the page geometry and every device) knows nothing of the reading side: no
# include of it, no library of it.
for dir in layout vector_out page_out preview; do
  if grep -HnE '^#include "(input|pipeline|symbols|decoder)/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null; then bad=1; fi
  if grep -HnE 'tavo_(input|pipeline|symbols|decoder)\b' "$dir"/CMakeLists.txt; then
    echo "$dir/CMakeLists.txt links the reading side"
    bad=1
  fi
done
# The records are read in one place: outside the replay (render/), the record's own folder and
# the reading side that writes records, no file names a record code.
for dir in "${layers[@]}"; do
  case $dir in record | render | input | pipeline | symbols | decoder) continue ;; esac
  if grep -HnE 'record::code|\bk(Draw|Move|PenBase|AddressBase|EndOfPlot)\b|vector_record\.h' \
      "$dir"/*.h "$dir"/*.cpp 2>/dev/null; then
    echo "  ^ a record code outside the replay (render/)"
    bad=1
  fi
done
python3 - "${layers[@]}" <<'PY' || bad=1
import glob, re, sys
bad = False
forward = re.compile(r'^\s*((class|struct|enum class|enum)\s+\w+\s*;|//.*|)\s*$')
for folder in sys.argv[1:]:
    for path in sorted(glob.glob(f'{folder}/*.h') + glob.glob(f'{folder}/*.cpp')):
        lines = open(path, encoding='utf-8').read().split('\n')
        depth, name, body = 0, None, []
        for line in lines:
            m = re.match(r'^namespace (\w+) \{', line)
            if m and depth == 0:
                depth, name, body = 1, m.group(1), []
                continue
            if depth == 0:
                continue
            if m:
                depth += 1
            elif re.match(r'^\}\s*(//.*)?$', line):
                depth -= 1
                if depth == 0:
                    if name != folder and not all(forward.match(b) for b in body):
                        print(f'{path}: namespace {name} in folder {folder}/')
                        bad = True
                    continue
            body.append(line)
sys.exit(1 if bad else 0)
PY
[ "$bad" -eq 0 ] && echo "layers: every include points down, every folder's namespace is its name"
exit "$bad"
