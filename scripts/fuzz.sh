#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz and runs each for a
# while, starting from its kept corpus in fuzz/corpus/<target without _fuzz>. New inputs go to
# build-fuzz/corpus-<target>, a finding to build-fuzz/ (crash-..., leak-...), and ends the script
# with a failure, as does a target that does not build.
#     scripts/fuzz.sh [seconds per target]   (default 60)
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
TARGETS="module_fuzz den_fuzz setup_fuzz"
# Undefined behaviour is a finding like a crash: it stops the target.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz
# The fuzz preset of CMakePresets.json: clang, the targets alone.
cmake --preset fuzz >build-fuzz/configure-output.log 2>&1 || { cat build-fuzz/configure-output.log; exit 1; }
cmake --build --preset fuzz --target $TARGETS
for target in $TARGETS; do
    mkdir -p "build-fuzz/corpus-$target"
    options=""
    # The den's target knows the rooms' keys.
    [ "$target" = den_fuzz ] && options=-dict=fuzz/den.dict
    "build-fuzz/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 -artifact_prefix=build-fuzz/ \
        $options "build-fuzz/corpus-$target" "fuzz/corpus/${target%_fuzz}"
done
