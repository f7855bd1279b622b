#!/bin/sh
# Shows that check_layers.sh fails on each kind of fault it exists for, in a small tree of its own.
set -e
export LAYERS_KNOWN_CIRCLES=""
CHECK="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/module/terminal" "$TREE/module/lifecycle" "$TREE/platform" "$TREE/setup"

expect_failure() {
    if sh "$CHECK" "$TREE" >/dev/null; then
        echo "not caught: $1"
        exit 1
    fi
    rm -f "$TREE"/module/*/* "$TREE"/platform/* "$TREE"/setup/*
}

echo '#include "module/lifecycle/exit.h"' >"$TREE/module/terminal/show.cpp"
expect_failure "an include that runs back up"
echo '#include "module/terminal/show.h"' >"$TREE/platform/serial.cpp"
expect_failure "the platform reaching into the module"
echo '#include "module/terminal/show.h"' >"$TREE/setup/menu.cpp"
expect_failure "another program using the module"
echo '#include "platform/b.h"' >"$TREE/platform/a.cpp"
echo '#include "platform/a.h"' >"$TREE/platform/b.cpp"
expect_failure "two files that include each other"
echo '#include "module/lifecycle/tick_seam.h"' >"$TREE/module/terminal/input.cpp"
echo '#include "module/lifecycle/tick_seam.h"' >"$TREE/module/terminal/local_ansi.cpp"
sh "$CHECK" "$TREE" || { echo "the tick seam was refused"; exit 1; }
echo "every fault caught, the seam let through"
