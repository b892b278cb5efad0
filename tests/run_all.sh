#!/usr/bin/env bash
# The whole test suite: a warning-free build with every test, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a replay of the fuzz corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tests/check_layers.sh

cmake -S . -B build -G Ninja -DTAVO_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=ON -DTAVO_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAVO_FUZZ=ON -DTAVO_TESTS=OFF
cmake --build build-fuzz -j"$jobs"
# Every corpus folder fuzz/corpus/<name> is replayed by the target fuzz_<name>.
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  "./build-fuzz/fuzz/fuzz_$name" -runs=0 "$corpus"
done
echo "All tests passed."
