#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for a while.
#     scripts/fuzz.sh [seconds per target]   (default 60)
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGRAVDEN_FUZZ=ON -DGRAVDEN_E2E=OFF -DGRAVDEN_BENCH=OFF >/dev/null
cmake --build build-fuzz --target module_fuzz den_fuzz setup_fuzz
for target in module_fuzz den_fuzz setup_fuzz; do
    mkdir -p "build-fuzz/corpus-$target"
    seeds=""
    options=""
    # The den's target starts from the kept corpus and knows the rooms' keys.
    if [ "$target" = den_fuzz ]; then
        seeds=fuzz/corpus/den
        options=-dict=fuzz/den.dict
    fi
    "build-fuzz/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 $options "build-fuzz/corpus-$target" $seeds
done
