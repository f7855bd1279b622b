#!/bin/sh
# Builds the two programs and plays one visit on a fresh copy of the demo board, in this terminal.
# The copy is removed when the visit ends; with --keep it stays, and its place is shown.
set -e
cd "$(dirname "$0")/.."
KEEP=0
case "$1" in
    --keep) KEEP=1 ;;
    "") ;;
    *) echo "usage: $0 [--keep]" >&2; exit 2 ;;
esac
scripts/deps.sh programs
# A build of its own without the tests, so that it needs none of their packages.
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVDEN_TESTS=OFF -DGRAVDEN_BENCH=OFF >/dev/null
cmake --build build-play -j "$(nproc)" --target gravden
PROGRAM="$PWD/build-play/gravden"
BOARD=$(mktemp -d "${TMPDIR:-/tmp}/gravden-demo.XXXXXX")
if [ "$KEEP" = 1 ]; then
    trap 'echo "The demo board stays in $BOARD"' EXIT
else
    trap 'rm -rf "$BOARD"' EXIT
fi
trap 'exit 1' HUP INT TERM
cp -r demo/. "$BOARD/"
cd "$BOARD"
"$PROGRAM" N1
