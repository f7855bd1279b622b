#!/bin/sh
# Feeds short_lines.awk the result lines ctest writes for each outcome (a pass, a skip, a disabled
# test, a failure with its output, a timeout, a missing program) and checks the short lines: a skip
# reads "skip" and is kept like any other line, only real failures read as failures, and a
# failure's output follows its line unchanged.
set -e
AWK_FILE="$(cd "$(dirname "$0")" && pwd)/short_lines.awk"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

cat >"$DIR/ctest" <<'LINES'
Internal ctest changing into directory: /build
Test project /build
    Start 1: A.Passes
1/6 Test #1: A.Passes .........................   Passed    0.02 sec
    Start 2: A.Skips
2/6 Test #2: A.Skips ..........................***Skipped   0.01 sec
    Start 3: A.Fails
3/6 Test #3: A.Fails ..........................***Failed    0.00 sec
/src/a_test.cpp:4: Failure
boom
    Start 4: A.Off
4/6 Test #4: A.Off ............................***Not Run (Disabled)   0.00 sec
5/6 Test #5: A.Hangs ..........................***Timeout 120.01 sec
6/6 Test #6: A.Missing ........................***Not Run   0.00 sec

83% tests passed, 3 tests failed out of 6
LINES

cat >"$DIR/expected" <<'LINES'
1/6 ok        0.02s A.Passes
2/6 skip      0.01s A.Skips
3/6 FAILED    0.00s A.Fails
/src/a_test.cpp:4: Failure
boom
4/6 off       0.00s A.Off
5/6 TIMEOUT 120.01s A.Hangs
6/6 NOT RUN   0.00s A.Missing

83% tests passed, 3 tests failed out of 6
LINES

fail() {
    echo "$1"
    diff "$DIR/expected" "$DIR/got" || true
    exit 1
}

awk -v width=100 -v tty=0 -f "$AWK_FILE" "$DIR/ctest" >"$DIR/got"
cmp -s "$DIR/expected" "$DIR/got" || fail "the short lines differ"

# On a terminal the passing lines are drawn over one another; a skip stays, as failures do.
ERASE="$(printf '\033')\\[K"
awk -v width=100 -v tty=1 -f "$AWK_FILE" "$DIR/ctest" | tr '\r' '\n' | sed "s/$ERASE//g" >"$DIR/got"
for kept in "2/6 skip      0.01s A.Skips" "3/6 FAILED    0.00s A.Fails" "6/6 NOT RUN   0.00s A.Missing"; do
    grep -qxF "$kept" "$DIR/got" || fail "not kept on a terminal: $kept"
done
echo "short lines hold for every outcome"
