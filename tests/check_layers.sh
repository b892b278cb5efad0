#!/usr/bin/env bash
# The folders are layers: a file may include headers of its own folder and of the folders
# below it, never of one above. Prints every include that points up; exit status 1 if any.
# Also: the output pass never sees the input pass's run context.
set -uo pipefail
cd "$(dirname "$0")/.."
layers=(platform core paint state input pipeline symbols decoder vector_out page_out preview app)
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
[ "$bad" -eq 0 ] && echo "layers: every include points down"
exit "$bad"
