#!/bin/sh
# How long a node takes to end when a FIFO stands at one of the files it reads at start-up: for
# each name, a fresh copy of the demo board with a FIFO at that name, gravden N1 in local mode on
# the real clock (so the error handler's pause of two or three seconds counts), and the seconds
# from its start to its end. A node that is still running after LIMIT seconds is killed and
# reported as held.
#
#     bench/fifo_end.sh [path/to/build] [limit seconds]
#
# The news file and SHADELOG.DAT are first opened during play; the end-to-end test
# NonRegularFile prints their figures (on a clock ten times as fast).
set -eu
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
LIMIT=${2:-20}
[ -x "$BUILD/gravden" ] && [ -x "$BUILD/make_demo_board" ] || { echo "build $BUILD first" >&2; exit 1; }

BOARD=$(mktemp -d /tmp/gravden-fifo.XXXXXX)
trap 'rm -rf "$BOARD"' EXIT

for name in MAZORIA.1 MODEM.1 TimeLeft.1 data/Modulex.dat data/Stuff.Dat data/NAMELIST.DAT data/PLAYERS.DAT; do
    rm -rf "$BOARD/node"
    mkdir "$BOARD/node"
    "$BUILD/make_demo_board" "$BOARD/node" >/dev/null
    rm -f "$BOARD/node/$name"
    mkfifo "$BOARD/node/$name"
    start=$(date +%s.%N)
    if (cd "$BOARD/node" && GRAVDEN_LOG="$BOARD/log" timeout -s KILL "$LIMIT" "$BUILD/gravden" N1 \
            </dev/null >/dev/null 2>&1); then
        outcome=ended
    else
        outcome="held (killed after $LIMIT s)"
    fi
    end=$(date +%s.%N)
    awk -v n="$name" -v o="$outcome" -v s="$start" -v e="$end" 'BEGIN { printf "%-20s %s after %.2f s\n", n, o, e - s }'
done
