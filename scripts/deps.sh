#!/bin/sh
# Installs the build and test dependencies that are missing (as root, through apt-get),
# or names them when it cannot install.
set -e
PACKAGES="cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev faketime locales man-db"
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
    echo "Install them with: sudo apt-get install$missing" >&2
    exit 1
fi
