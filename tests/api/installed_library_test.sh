#!/usr/bin/env bash
# Installs the build into a fresh prefix (not the Python module, which goes to the
# interpreter), builds the programs in outside/ against it as a user would (a C program with
# pkg-config, shared and static; a C++ program with find_package), and checks that they convert
# the house sample as the program does.
# Usage: installed_library_test.sh <build folder> <source folder> [extra compiler flags]
set -euo pipefail
build=$1
source=$2
extra=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --component Unspecified > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
lib=$(ls -d "$prefix"/lib*/ | head -1)
[ -f "$prefix/include/tavo/tavo.h" ] || fail "no header installed"
soname=$(readelf -d "$lib/libtavo.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libtavo.so.1" ] || fail "soname is '$soname'"
[ -f "$lib/libtavo.a" ] || fail "no static library installed"
# Only the C functions leave the shared library.
others=$(nm -D --defined-only "$lib/libtavo.so" | awk '$3 !~ /^tavo_/ && $3 != "TAVO_1" {print $3}')
[ -z "$others" ] || fail "the shared library exports more than tavo_*: $(echo "$others" | head -5)"

cp "$source/samples/house.pci" "$work/house.pci"
(cd "$work" && "$build/tavo" house.pci /AUTO /FMT=HPGL2 /FILE=want.hg2 > /dev/null) || fail "the program did not convert"

export PKG_CONFIG_PATH=$lib/pkgconfig
read -r -a cflags <<< "$(pkg-config --cflags tavo)"
read -r -a libs <<< "$(pkg-config --libs tavo)"
# The static library by its file; what it needs besides from Libs.private.
read -r -a static_libs <<< "$(pkg-config --libs --static tavo | sed 's/-ltavo//; s/-L[^ ]*//')"
read -r -a flags <<< "$extra"
cc -std=c99 -Wall -Werror "${flags[@]}" "${cflags[@]}" "$source/tests/api/outside/convert_house.c" -o "$work/c_shared" \
  "${libs[@]}" -Wl,-rpath,"$(pkg-config --variable=libdir tavo)"
readelf -d "$work/c_shared" | grep -q 'NEEDED.*libtavo.so.1' || fail "the C program does not load libtavo.so.1"
cc -std=c99 -Wall -Werror "${flags[@]}" "${cflags[@]}" "$source/tests/api/outside/convert_house.c" -o "$work/c_static" \
  "$lib/libtavo.a" "${static_libs[@]}"
readelf -d "$work/c_static" | grep -q 'libtavo' && fail "the static C program loads libtavo"
for program in c_shared c_static; do
  (cd "$work" && "./$program" house.pci "$program.hg2" > "$program.txt") || fail "$program failed"
  cmp "$work/want.hg2" "$work/$program.hg2" || fail "$program wrote other bytes than the program"
  grep -q '^1.0 [0-9][0-9]* vectors, first line to' "$work/$program.txt" || fail "$program printed: $(cat "$work/$program.txt")"
done
cmp "$work/c_shared.txt" "$work/c_static.txt" || fail "shared and static disagree"

cmake -S "$source/tests/api/outside" -B "$work/cxx" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" > "$work/cxx.log" || fail "find_package: $(cat "$work/cxx.log")"
cmake --build "$work/cxx" > "$work/cxx-build.log" || fail "C++ build: $(cat "$work/cxx-build.log")"
(cd "$work" && "$build/tavo" house.pci /AUTO /FMT=PDF /FILE=want.pdf > /dev/null) || fail "the program did not write PDF"
for program in convert_house_shared convert_house_static; do
  (cd "$work" && SOURCE_DATE_EPOCH=1700000000 "cxx/$program" house.pci "$program.pdf" > "$program.txt") || fail "$program failed"
  grep -q "vectors, 1 plot(s), $program.pdf" "$work/$program.txt" || fail "$program printed: $(cat "$work/$program.txt")"
done
(cd "$work" && SOURCE_DATE_EPOCH=1700000000 "$build/tavo" house.pci /AUTO /FMT=PDF /FILE=want.pdf /OPEN > /dev/null)
cmp "$work/want.pdf" "$work/convert_house_shared.pdf" || fail "the C++ program wrote another PDF"
echo "installed library: C with pkg-config (shared, static) and C++ with find_package convert as the program does"
