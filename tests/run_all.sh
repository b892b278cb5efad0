#!/usr/bin/env bash
# The whole test suite: a warning-free build with every test, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a replay of the fuzz corpus.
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
cmake --build build-fuzz -j"$jobs" --target fuzz_input_pass fuzz_options_config
./build-fuzz/fuzz/fuzz_input_pass -runs=0 fuzz/corpus/input_pass
./build-fuzz/fuzz/fuzz_options_config -runs=0 fuzz/corpus/options_config
echo "All tests passed."
