#!/bin/sh
# Shows that check-architecture.sh fails on a page that leaves a folder out or names one that is
# gone, in a small tree of its own.
set -e
CHECK="$(cd "$(dirname "$0")" && pwd)/check-architecture.sh"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/src/module/adventure" "$TREE/src/platform"
printf '%s\n' '`src/module` `src/module/adventure` `src/platform`' >"$TREE/page.md"
ROOT="$TREE" sh "$CHECK" "$TREE/page.md" >/dev/null || { echo "a true page was refused"; exit 1; }
mkdir "$TREE/src/spy"
if ROOT="$TREE" sh "$CHECK" "$TREE/page.md" >/dev/null; then echo "not caught: a folder left out"; exit 1; fi
rmdir "$TREE/src/spy" "$TREE/src/platform"
if ROOT="$TREE" sh "$CHECK" "$TREE/page.md" >/dev/null; then echo "not caught: a folder that is gone"; exit 1; fi
echo "both faults caught, the true page let through"
