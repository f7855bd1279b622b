#!/bin/sh
# Builds the Debian package gravden_<version>_<arch>.deb in build-package/ (the programs alone,
# installed under /usr, built -O2 and hardened as Debian builds, then stripped) and checks it
# with lintian, which must report no error.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DGRAVDEN_TESTS=OFF -DGRAVDEN_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
      -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
cmake --build build-package -j "$(nproc)"
rm -f build-package/gravden_*.deb
(cd build-package && cpack -G DEB >/dev/null)
DEB=$(ls build-package/gravden_*.deb)
lintian --fail-on error --tag-display-limit 0 "$DEB"
echo "$DEB"
