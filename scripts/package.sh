#!/bin/sh
# Builds the Debian package gravden_<version>_<arch>.deb in build-package/ (the programs alone,
# installed under /usr, built -O2 and hardened as Debian builds, then stripped) and checks it
# with lintian, which must report no error.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh package
# The package preset of CMakePresets.json says how.
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build-package/gravden_*.deb
(cd build-package && cpack -G DEB >/dev/null)
DEB=$(ls build-package/gravden_*.deb)
lintian --fail-on error --tag-display-limit 0 "$DEB"
echo "$DEB"
