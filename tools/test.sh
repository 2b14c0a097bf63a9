#!/usr/bin/env bash
# Builds everything and runs every test, then checks the install tree and
# the Debian package; then the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer; last, the fuzz targets, built with clang, each
# run a fixed number of times from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure
./tools/check_package.sh build
if [ "${TGC_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTGC_SANITIZE=ON -DTGC_BENCH=OFF >/dev/null
  cmake --build build-san -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-san -j"$jobs" --output-on-failure
fi
if [ "${TGC_SKIP_FUZZ:-0}" != 1 ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTGC_FUZZ=ON -DTGC_SANITIZE=ON -DTGC_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-fuzz -j"$jobs" --output-on-failure
fi
