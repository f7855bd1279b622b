#!/bin/sh
# Builds everything and runs every test: the normal build with the end-to-end tests, then every
# test again, the programs included, under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the unit tests under ThreadSanitizer, then the fuzz targets briefly (scripts/fuzz.sh, with clang),
# then the Debian package, which lintian must pass, and README's install and removal lines on it.
# Each build is a preset of CMakePresets.json (default in build/, asan in build-asan/, tsan in
# build-tsan/, fuzz in build-fuzz/, package in build-package/). Each unit-test binary runs test by
# test and once whole (ctest's *.whole tests); the ThreadSanitizer pass runs the unit tests test by
# test only, so a thread's race shows even when no earlier test in the process touched its data.
#
# The output fits 100 columns: one short line per test (on a terminal, one progress line drawn
# over itself), the full output of a failing test or build, and ctest's summaries. Everything
# ctest wrote stays in <build>/Testing/Temporary/LastTest.log.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
JOBS=$(nproc)
# Most tests wait on a program's screen or a timer rather than compute, so ctest runs three per
# core: the run on a small CI machine is then bounded by the builds, not by the waits.
TEST_JOBS=$((JOBS * 3))
WIDTH=100
TTY=0
if [ -t 1 ]; then
    TTY=1
    # The progress line is drawn over itself, so it must not wrap on a narrower terminal.
    COLUMNS_NOW=$(tput cols 2>/dev/null || echo "$WIDTH")
    [ "$COLUMNS_NOW" -lt "$WIDTH" ] && WIDTH=$COLUMNS_NOW
fi

# Configures and builds a preset quietly into its directory; on failure, or with any warning, shows
# the build's whole output.
#     build <preset> <build directory>
build() {
    cmake --preset "$1" >/dev/null
    log="$2/build-output.log"
    if cmake --build --preset "$1" -j "$JOBS" >"$log" 2>&1; then
        if grep -q "warning:" "$log"; then cat "$log"; fi
        echo "built $2"
    else
        cat "$log"
        echo "build of $2 failed" >&2
        exit 1
    fi
}

# Turns ctest's result lines into short ones and drops its start lines (scripts/short_lines.awk).
short_lines() {
    awk -v width="$WIDTH" -v tty="$TTY" -f scripts/short_lines.awk
}

# A test run leaves the machine as it found it. The tests' temporaries go to a directory of the
# run's own, which must be empty after each preset's tests, and the machine's account files must be
# as they were. As root, each preset's tests also get a /dev/shm of their own, which must be empty
# at their end (a killed program must not leave libfaketime's semaphore and segment behind); other
# runs on the machine then cannot be mistaken for this one.
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/gravden-test-run.XXXXXX")
trap 'rm -rf "$RUN_DIR"' EXIT
# Open to all like /tmp: some tests run programs as the board's user or as nobody.
chmod 755 "$RUN_DIR"
RUN_TMPDIR="$RUN_DIR/tmp"
mkdir -m 1777 "$RUN_TMPDIR"
ACCOUNT_FILES="/etc/passwd /etc/group /etc/shadow /etc/gshadow"
accounts() { cat $ACCOUNT_FILES 2>/dev/null | cksum; }
ACCOUNTS_BEFORE=$(accounts)
PRIVATE_SHM=0
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    PRIVATE_SHM=1
fi

# Runs the command with the run's TMPDIR (and as root its own /dev/shm, whose contents at the end
# go to $RUN_DIR/shm-left).
in_run() {
    if [ "$PRIVATE_SHM" = 1 ]; then
        RUN_DIR="$RUN_DIR" TMPDIR="$RUN_TMPDIR" unshare --mount --propagation private sh -c '
            mount -t tmpfs -o mode=1777 tmpfs /dev/shm || exit 1
            "$@"
            status=$?
            ls -A /dev/shm >"$RUN_DIR/shm-left"
            exit $status' sh "$@"
    else
        TMPDIR="$RUN_TMPDIR" "$@"
    fi
}

# Fails when the tests just run left a trace.
#     check_no_trace <preset>
check_no_trace() {
    left=$(find "$RUN_TMPDIR" -mindepth 1 -maxdepth 2 | head -n 20)
    if [ -n "$left" ]; then
        echo "the $1 tests left these in their temporary directory:" >&2
        echo "$left" >&2
        exit 1
    fi
    if [ "$(accounts)" != "$ACCOUNTS_BEFORE" ]; then
        echo "the $1 tests changed the machine's account files ($ACCOUNT_FILES)" >&2
        exit 1
    fi
    if [ -s "$RUN_DIR/shm-left" ]; then
        echo "the $1 tests left these in /dev/shm:" >&2
        cat "$RUN_DIR/shm-left" >&2
        exit 1
    fi
}

# Runs a preset's tests; fails when ctest fails or the tests left a trace.
run_tests() {
    status_file="$RUN_DIR/status"
    { code=0; in_run ctest --preset "$1" -j "$TEST_JOBS" 2>&1 || code=$?; echo "$code" >"$status_file"; } | short_lines
    status=$(cat "$status_file")
    rm -f "$status_file"
    [ "$status" = 0 ]
    check_no_trace "$1"
}

build default build
run_tests default

# Tests that fake the clock preload libfaketime ahead of the sanitizer runtime; that order does no
# harm (the preset sets ASAN_OPTIONS=verify_asan_link_order=0).
build asan build-asan
run_tests asan

build tsan build-tsan
run_tests tsan

# The fuzz targets, built with clang where it is installed, each run a few seconds from its kept
# corpus: a target that no longer builds, or a finding, fails the run.
if command -v clang++ >/dev/null 2>&1; then
    mkdir -p build-fuzz
    if scripts/fuzz.sh 3 >build-fuzz/fuzz-output.log 2>&1; then
        echo "fuzzed $(grep -c '^Done ' build-fuzz/fuzz-output.log) targets for 3 s each; nothing found"
    else
        cat build-fuzz/fuzz-output.log
        echo "a fuzz target failed to build or found a fault" >&2
        exit 1
    fi
fi

mkdir -p build-package
if scripts/package.sh >build-package/package-output.log 2>&1; then
    echo "packaged $(tail -n 1 build-package/package-output.log); lintian found no error"
else
    cat build-package/package-output.log
    echo "the Debian package failed" >&2
    exit 1
fi

# README's install recipe on the package's build: installed stripped, and its removal leaves nothing.
if scripts/check-install.sh build-package >build-package/install-output.log 2>&1; then
    echo "installed build-package stripped and removed it by README's lines"
else
    cat build-package/install-output.log
    echo "README's install or removal lines are wrong" >&2
    exit 1
fi
