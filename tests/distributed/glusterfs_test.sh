#!/bin/sh
# One board's nodes on two machines sharing the data directory on GlusterFS: starts glusterd and a
# one-brick volume of its own in a temporary directory, mounts it twice with the FUSE client in its
# default (page-cached) mode, one mount per "machine", and runs the shared board test on them
# (tests/distributed/shared_board_test.cpp); then takes everything down again, also when a step
# fails. Everything runs in private network, mount and process namespaces: glusterd's fixed port, its
# sockets and its logs are the test's own, and the mounts go with the namespace.
#
#     tests/distributed/glusterfs_test.sh <shared_board_test> [seconds]
#
# GRAVDEN_GLUSTER_CLIENT_OPTIONS adds options to both client mounts (say --direct-io-mode=enable
# --attribute-timeout=0 --entry-timeout=0), to compare other mount modes by hand.
#
# Exit status 77 (skipped, the reason printed) where glusterd cannot run here: not root, no FUSE,
# the GlusterFS packages missing, no namespaces.
set -u
TEST_BINARY=$1
SECONDS_OF_ROUNDS=${2:-25}
ADDRESS=10.254.0.1  # glusterd will not serve a brick on a loopback name; this one is private

. "$(dirname "$0")/namespaces.sh"
InPrivateNamespaces || EnterPrivateNamespaces "run glusterd and mount FUSE" "glusterfs-server glusterfs-client" glusterd gluster glusterfs unshare ip -- "$@"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gravden-glusterfs.XXXXXX") || exit 1
GLUSTER="gluster --mode=script --glusterd-sock=$WORK/cli.socket --log-file=$WORK/log/cli.log"

# Unmounts, stops the volume and every daemon the test started, and removes the directory.
cleanup() {
    status=$?
    trap - EXIT
    trap '' INT TERM HUP PIPE
    for mount in "$WORK/m1" "$WORK/m2"; do
        umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null
    done
    [ -S "$WORK/cli.socket" ] && timeout 20 $GLUSTER volume stop gv force >/dev/null 2>&1
    for pidfile in "$WORK"/pid/* "$WORK"/run/vols/*/*.pid "$WORK/pid/glusterd"; do
        [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
    done
    sleep 1
    for pidfile in "$WORK"/pid/* "$WORK"/run/vols/*/*.pid; do
        [ -f "$pidfile" ] && kill -9 "$(cat "$pidfile")" 2>/dev/null
    done
    umount /var/log/glusterfs /var/run/gluster 2>/dev/null
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

fail() {
    echo "FAILED: $*"
    for log in "$WORK"/log/*.log "$WORK"/varlog/bricks/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 15 "$log"; }
    done
    exit 1
}

mkdir -p "$WORK/working" "$WORK/run" "$WORK/brick" "$WORK/m1" "$WORK/m2" "$WORK/log" "$WORK/pid" \
    "$WORK/varlog" "$WORK/varrun" || exit 1
ip link set lo up && ip addr add "$ADDRESS/32" dev lo || skip "cannot set up the private network"
# What glusterd and its bricks write to fixed places (logs, brick sockets) stays the test's own.
mkdir -p /var/log/glusterfs /var/run/gluster 2>/dev/null
mount --bind "$WORK/varlog" /var/log/glusterfs && mount --bind "$WORK/varrun" /var/run/gluster ||
    skip "cannot bind glusterd's directories"

cat >"$WORK/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $WORK/working
    option run-directory $WORK/run
    option glusterd-sockfile $WORK/cli.socket
    option transport-type socket
    option ping-timeout 0
    option event-threads 1
end-volume
EOF

glusterd -f "$WORK/glusterd.vol" -S "$WORK/glusterd.socket" -p "$WORK/pid/glusterd" \
    -l "$WORK/log/glusterd.log" || skip "glusterd does not start"
for _ in $(seq 50); do
    $GLUSTER volume list >/dev/null 2>&1 && break
    sleep 0.2
done
$GLUSTER volume list >/dev/null 2>&1 || skip "glusterd does not answer"
# force: the brick may lie on the root filesystem.
$GLUSTER volume create gv "$ADDRESS:$WORK/brick" force >/dev/null || fail "volume create"
$GLUSTER volume start gv >/dev/null || fail "volume start"

# Two clients in their default mode, as two machines would mount the volume.
for n in 1 2; do
    # shellcheck disable=SC2086  # the options are words
    glusterfs ${GRAVDEN_GLUSTER_CLIENT_OPTIONS:-} --volfile-server="$ADDRESS" --volfile-id=gv -p "$WORK/pid/client$n" \
        -l "$WORK/log/client$n.log" "$WORK/m$n" || fail "mount $n"
done
for _ in $(seq 50); do
    mkdir "$WORK/m1/board" 2>/dev/null && break
    sleep 0.2
done
for _ in $(seq 50); do
    [ -d "$WORK/m2/board" ] && break
    sleep 0.2
done
[ -d "$WORK/m1/board" ] && [ -d "$WORK/m2/board" ] || fail "the mounts do not show one volume"
grep " $WORK/m" /proc/mounts

GRAVDEN_SHARED_MOUNTS="$WORK/m1/board:$WORK/m2/board" GRAVDEN_SHARED_TRUTH="$WORK/brick/board" \
    GRAVDEN_SHARED_SECONDS="$SECONDS_OF_ROUNDS" "$TEST_BINARY" || fail "the shared board test"
