#!/bin/sh
# The CPU time gravden uses while a caller sits at a prompt: starts it on a copy of the demo board in
# driver mode (the line is a pair of pipes), waits until the title screen's pause prompt has arrived,
# lets it wait WAIT seconds for a key, and reports the user and system time it used meanwhile, from
# /proc/<pid>/stat.
#
#     bench/idle_cpu.sh [path/to/gravden] [seconds]     (default build/gravden, 10 seconds)
set -eu
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/gravden}")
WAIT=${2:-10}
[ -x "$BIN" ] || { echo "no gravden at $BIN; build it first" >&2; exit 1; }

BOARD=$(mktemp -d /tmp/gravden-idle.XXXXXX)
PID=
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    exec 3>&- 2>/dev/null || true
    rm -rf "$BOARD"
}
trap cleanup EXIT INT TERM

cp -r demo/. "$BOARD/"
cd "$BOARD"
# The demo board plays locally; here the caller is on the line, through the host's driver.
printf 'Sysop Demo\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n' > MODEM.1
mkfifo line.in line.out

"$BIN" N1 < line.in > line.out 2> stderr.txt &
PID=$!
cat line.out > received.bin &
exec 3> line.in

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
    -v wake="$((END_WAKE - START_WAKE))" -v total="$END" 'BEGIN {
    printf "idle wait: %s s at the pause prompt\n", w
    printf "CPU used while waiting: %.3f s (%d ticks of 1/%d s); scheduler runtime %.3f ms\n",
           (e - s) / hz, e - s, hz, ns / 1e6
    printf "wake-ups while waiting: %d\n", wake
    printf "CPU used in all, start-up included: %.3f s\n", total / hz
}'
