# Sourced by the tests of a board shared between two "machines": how such a test skips, and its
# step into namespaces of its own.

# Ends the test as skipped (ctest's SKIP_RETURN_CODE), the reason printed.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# Whether the script already runs in its own namespaces (the second run that
# EnterPrivateNamespaces starts).
InPrivateNamespaces() {
    [ -n "${GRAVDEN_PRIVATE_NAMESPACES:-}" ]
}

# Needs root, FUSE and the tools named (with the packages that bring them, for the reason), then
# runs the calling script again, with the arguments given, in private network, mount and process
# namespaces: the daemons' fixed ports, sockets and mounts are the test's own, and when the test
# ends, even killed, every daemon it started goes. Skips where any of that cannot be had.
#     EnterPrivateNamespaces "<what needs root>" "<packages>" <tool>... -- <script arguments>
EnterPrivateNamespaces() {
    needs=$1 packages=$2
    shift 2
    [ "$(id -u)" = 0 ] || skip "needs root to $needs"
    [ -c /dev/fuse ] || skip "no /dev/fuse"
    while [ "$1" != "--" ]; do
        command -v "$1" >/dev/null 2>&1 || skip "no $1 (install $packages)"
        shift
    done
    shift
    NAMESPACES="--net --mount --pid --fork --mount-proc --kill-child --propagation private"
    # shellcheck disable=SC2086  # the options are words
    unshare $NAMESPACES true 2>/dev/null || skip "cannot make network, mount and process namespaces"
    # shellcheck disable=SC2086
    GRAVDEN_PRIVATE_NAMESPACES=1 exec unshare $NAMESPACES sh "$0" "$@"
}
