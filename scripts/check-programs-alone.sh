#!/bin/sh
# Configures the source tree with the tests and benchmarks off while GoogleTest and Google
# Benchmark are hidden from CMake, and fails when the configuration needs any of them or libvterm:
# the programs must build with the build tools and ncurses alone.
set -e
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
DIR=$(mktemp -d "${TMPDIR:-/tmp}/gravden-alone.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cmake -S "$SOURCE" -B "$DIR" -DGRAVDEN_TESTS=OFF -DGRAVDEN_BENCH=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      -Wno-dev >"$DIR/configure.log" 2>&1 || { cat "$DIR/configure.log"; exit 1; }
if grep -Ei '^(VTERM|GTEST|GMOCK|BENCHMARK)' "$DIR/CMakeCache.txt"; then
    echo "the configuration with the tests off looked for a test library" >&2
    exit 1
fi
