#!/bin/sh
# The CPU time gravden uses while a caller sits at a prompt: starts it on a copy of the demo board,
# waits until the title screen's pause prompt has arrived, lets it wait WAIT seconds for a key, and
# reports the user and system time it used meanwhile, from /proc/<pid>/stat.
#
#     bench/idle_cpu.sh [path/to/gravden] [seconds] [driver|local] [spy]
#
# Defaults: build/gravden, 10 seconds, driver. In driver mode the caller's line is a pair of pipes;
# in local mode the sysop's console is a pseudo-terminal made by script(1), so the ncurses view runs.
# With "spy", the gravden-spy beside gravden watches the node through the whole wait, on a
# pseudo-terminal of its own made by script(1).
set -eu
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/gravden}")
WAIT=${2:-10}
MODE=${3:-driver}
SPY=
[ "${4:-}" = spy ] && SPY="$(dirname "$BIN")/gravden-spy"
[ -x "$BIN" ] || { echo "no gravden at $BIN; build it first" >&2; exit 1; }
[ -z "$SPY" ] || [ -x "$SPY" ] || { echo "no gravden-spy at $SPY; build it first" >&2; exit 1; }

BOARD=$(mktemp -d /tmp/gravden-idle.XXXXXX)
PID=
SPY_SCRIPT=
cleanup() {
    [ -n "$SPY_SCRIPT" ] && kill "$SPY_SCRIPT" 2>/dev/null || true
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    exec 3>&- 4>&- 2>/dev/null || true
    rm -rf "$BOARD"
}
trap cleanup EXIT INT TERM

cp -r demo/. "$BOARD/"
cd "$BOARD"
mkfifo line.in line.out
if [ "$MODE" = local ]; then
    # The demo board plays locally. script runs the program on a new pseudo-terminal of 80 x 25.
    script -qfec "stty rows 25 cols 80; exec '$BIN' N1 2> stderr.txt" /dev/null < line.in > line.out &
    SCRIPT=$!
    cat line.out > received.bin &
    exec 3> line.in
    tries=0
    until PID=$(ps -o pid= --ppid "$SCRIPT" | tr -d ' ') && [ -n "$PID" ] &&
        [ "$(cat "/proc/$PID/comm" 2>/dev/null)" = gravden ]; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && { echo "gravden did not start under script" >&2; exit 1; }
        sleep 0.05
    done
else
    # Here the caller is on the line, through the host's driver.
    printf 'Sysop Demo\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n' > MODEM.1
    "$BIN" N1 < line.in > line.out 2> stderr.txt &
    PID=$!
    cat line.out > received.bin &
    exec 3> line.in
fi

# CPU ticks (user + system) of the process so far; the scheduler's finer count in nanoseconds; and
# how often it woke up (voluntary context switches).
ticks() { sed 's/^.*) //' "/proc/$PID/stat" | awk '{ print $12 + $13 }'; }
runtime() { awk '{ print $1 }' "/proc/$PID/schedstat" 2>/dev/null || echo 0; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$PID/status"; }

tries=0
until grep -q 'PresS AnY KeY' received.bin 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$PID" 2>/dev/null; then
        echo "gravden did not reach the pause prompt; its standard error:" >&2
        cat stderr.txt >&2
        exit 1
    fi
    sleep 0.1
done

if [ -n "$SPY" ]; then
    # The spy's terminal is read all the time, as a sysop's terminal would be.
    mkfifo spy.in spy.out
    script -qfec "stty rows 25 cols 80; exec '$SPY' N1" /dev/null < spy.in > spy.out 2> /dev/null &
    SPY_SCRIPT=$!
    cat spy.out > spy.bin &
    exec 4> spy.in
    tries=0
    until grep -q 'PresS AnY KeY' spy.bin 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && { echo "the spy did not show the pause prompt" >&2; exit 1; }
        sleep 0.1
    done
fi

HZ=$(getconf CLK_TCK)
START=$(ticks)
START_NS=$(runtime)
START_WAKE=$(wakeups)
sleep "$WAIT"
kill -0 "$PID" 2>/dev/null || { echo "gravden ended while waiting" >&2; exit 1; }
END=$(ticks)
END_NS=$(runtime)
END_WAKE=$(wakeups)
awk -v s="$START" -v e="$END" -v hz="$HZ" -v w="$WAIT" -v ns="$((END_NS - START_NS))" \
    -v wake="$((END_WAKE - START_WAKE))" -v total="$END" -v mode="$MODE mode${SPY:+, a spy watching}" 'BEGIN {
    printf "idle wait: %s s at the pause prompt, %s\n", w, mode
    printf "CPU used while waiting: %.3f s (%d ticks of 1/%d s); scheduler runtime %.3f ms\n",
           (e - s) / hz, e - s, hz, ns / 1e6
    printf "wake-ups while waiting: %d\n", wake
    printf "CPU used in all, start-up included: %.3f s\n", total / hz
}'
