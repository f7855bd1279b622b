#!/bin/sh
# Builds everything and runs every test: the normal build with the end-to-end tests, then every
# test again, the programs included, under AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRAVDEN_SANITIZE=ON \
      -DGRAVDEN_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
# Tests that fake the clock preload libfaketime ahead of the sanitizer runtime; that order does no harm.
ASAN_OPTIONS=verify_asan_link_order=0 ctest --test-dir build-asan --output-on-failure -j "$JOBS"
