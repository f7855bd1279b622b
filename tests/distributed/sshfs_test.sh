#!/bin/sh
# One board's nodes on two machines sharing the data directory over sshfs with direct_io, the
# mount that passes every write through as it is: starts an sshd of its own on a private address,
# mounts its directory twice with sshfs, one mount per "machine", and runs the shared board test
# on them (tests/distributed/shared_board_test.cpp); then takes everything down again, also when a
# step fails. sshfs's locks stay on the client that takes them, so here the lines stay whole by the
# mount mode alone. Everything runs in private network, mount and process namespaces.
#
#     tests/distributed/sshfs_test.sh <shared_board_test> [seconds]
#
# GRAVDEN_SSHFS_OPTIONS replaces the mount options (default direct_io), to compare by hand.
# Exit status 77 (skipped, the reason printed) where sshfs cannot run here: not root, no FUSE, the
# packages missing, no namespaces.
set -u
TEST_BINARY=$1
SECONDS_OF_ROUNDS=${2:-25}
ADDRESS=10.254.0.2
OPTIONS=${GRAVDEN_SSHFS_OPTIONS:-direct_io}

. "$(dirname "$0")/namespaces.sh"
InPrivateNamespaces || EnterPrivateNamespaces "run sshd and mount FUSE" "sshfs openssh-server" sshd ssh-keygen sshfs unshare ip -- "$@"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gravden-sshfs.XXXXXX") || exit 1

# Unmounts, stops sshd and removes the directory.
cleanup() {
    status=$?
    trap - EXIT
    trap '' INT TERM HUP PIPE
    for mount in "$WORK/m1" "$WORK/m2"; do
        umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null
    done
    [ -f "$WORK/sshd.pid" ] && kill "$(cat "$WORK/sshd.pid")" 2>/dev/null
    umount /run/sshd 2>/dev/null
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

fail() {
    echo "FAILED: $*"
    [ -f "$WORK/sshd.log" ] && tail -n 15 "$WORK/sshd.log"
    exit 1
}

mkdir -p "$WORK/server/board" "$WORK/m1" "$WORK/m2" "$WORK/privsep" || exit 1
ip link set lo up && ip addr add "$ADDRESS/32" dev lo || skip "cannot set up the private network"
# sshd wants its privilege separation directory; the test's own stands there in the namespace.
mkdir -p /run/sshd 2>/dev/null
mount --bind "$WORK/privsep" /run/sshd || skip "cannot bind sshd's directory"
chmod 755 "$WORK/privsep"
ssh-keygen -q -t ed25519 -N "" -f "$WORK/hostkey" || fail "host key"
ssh-keygen -q -t ed25519 -N "" -f "$WORK/key" || fail "client key"
cp "$WORK/key.pub" "$WORK/authorized_keys"
cat >"$WORK/sshd_config" <<EOF
ListenAddress $ADDRESS:2222
HostKey $WORK/hostkey
AuthorizedKeysFile $WORK/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile $WORK/sshd.pid
Subsystem sftp internal-sftp
EOF
"$(command -v sshd)" -f "$WORK/sshd_config" -E "$WORK/sshd.log" || skip "sshd does not start"

for n in 1 2; do
    for _ in $(seq 50); do
        sshfs -p 2222 -o "IdentityFile=$WORK/key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null" \
            -o "$OPTIONS" "root@$ADDRESS:$WORK/server" "$WORK/m$n" 2>"$WORK/sshfs$n.err" && break
        sleep 0.2
    done
    grep -q " $WORK/m$n " /proc/mounts || { cat "$WORK/sshfs$n.err"; fail "mount $n"; }
done
grep " $WORK/m" /proc/mounts

GRAVDEN_SHARED_MOUNTS="$WORK/m1/board:$WORK/m2/board" GRAVDEN_SHARED_TRUTH="$WORK/server/board" \
    GRAVDEN_SHARED_SECONDS="$SECONDS_OF_ROUNDS" "$TEST_BINARY" || fail "the shared board test"
