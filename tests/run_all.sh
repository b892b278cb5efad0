#!/usr/bin/env bash
# The whole test suite: a warning-free build with every test, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the raster writers' tests under
# ThreadSanitizer, and a replay of the fuzz corpora.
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

# The raster writers draw and code bands on several threads, paint draws strokes in stripes
# on several, and the library converts on many threads at once: their tests, and the
# end-to-end comparison of thread counts, under ThreadSanitizer (a report fails the test).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAVO_TSAN=ON -DTAVO_WERROR=ON
tsan_tests=(tests/e2e/e2e_raster_threads_test tests/api/api_c_api_test tests/paint/paint_band_painter_test)
for name in band bj_writer ccrf_writer escp_writer pcl_compression pcl_writer page_documents ghostscript; do
  tsan_tests+=("tests/page_out/page_out_${name}_test")
done
cmake --build build-tsan -j"$jobs" --target tavo "${tsan_tests[@]##*/}"
for t in "${tsan_tests[@]}"; do
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "build-tsan/$t"
done

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAVO_FUZZ=ON -DTAVO_TESTS=OFF
cmake --build build-fuzz -j"$jobs"
# Every corpus folder fuzz/corpus/<name> is replayed by the target fuzz_<name>.
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  "./build-fuzz/fuzz/fuzz_$name" -runs=0 "$corpus"
done
echo "All tests passed."
