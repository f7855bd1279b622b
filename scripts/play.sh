#!/bin/sh
# Builds the module and plays one visit on a fresh copy of the demo board, in this terminal.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target gravden gravden-setup
BOARD=$(mktemp -d /tmp/gravden-demo.XXXXXX)
cp -r demo/. "$BOARD/"
echo "Demo board copied to $BOARD"
cd "$BOARD"
"$OLDPWD/build/gravden" N1
