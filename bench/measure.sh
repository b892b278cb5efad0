# Shell functions of the side-by-side benchmarks, sourced with the folder of the run in $dir.
# measure <file for "seconds kilobytes cpu-seconds"> command...: one run, its wall time, peak
# memory and processor time (user and system) appended to the file.
measure() {
  local out=$1
  shift
  /usr/bin/time -f "%e %M %U %S" -o "$dir/time" "$@" > /dev/null 2>&1
  awk '{ print $1, $2, $3 + $4 }' "$dir/time" >> "$out"
}
# median <file> <column>
median() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}
