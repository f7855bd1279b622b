#!/bin/sh
# Installs the Debian packages that are missing for a task (as root, through apt-get), or names
# them and the apt-get line to run as root when it cannot install.
#   scripts/deps.sh            build and test everything, the .deb included (the default)
#   scripts/deps.sh programs   build the two programs only
#   scripts/deps.sh package    build the programs and the .deb, and check it with lintian
set -e
PROGRAMS="cmake g++ ninja-build pkg-config libncurses-dev"
case "${1:-tests}" in
    programs) PACKAGES="$PROGRAMS" ;;
    tests) PACKAGES="$PROGRAMS libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev faketime locales man-db telnet xinetd luit logrotate systemd dpkg-dev file lintian clang libclang-rt-14-dev glusterfs-server glusterfs-client sshfs openssh-server iproute2" ;;
    package) PACKAGES="$PROGRAMS dpkg-dev file lintian" ;;
    *) echo "usage: $0 [programs|tests|package]" >&2; exit 2 ;;
esac
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 || {
        apt-get update >/dev/null && apt-get install -y --no-install-recommends $missing >/dev/null
    }
else
    echo "Missing packages:$missing" >&2
    echo "As root, run: apt-get install$missing" >&2
    exit 1
fi
