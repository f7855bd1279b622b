#!/bin/sh
# Keeps the pages that describe the source tree true: each page given (by default
# docs/architecture.md and README.md) must name every folder under src/ as `src/<folder>`, and
# every `src/...` path it names in backticks must exist.
set -e
ROOT=${ROOT:-"$(cd "$(dirname "$0")/.." && pwd)"}
[ $# -gt 0 ] || set -- "$ROOT/docs/architecture.md" "$ROOT/README.md"
bad=0
for page in "$@"; do
    for folder in $(cd "$ROOT" && find src -mindepth 1 -type d | sort); do
        if ! grep -q "\`$folder\`" "$page"; then
            echo "$page does not name the folder $folder"
            bad=1
        fi
    done
    for path in $(grep -o '`src/[^` ]*`' "$page" | tr -d '`' | sort -u); do
        if [ ! -e "$ROOT/$path" ]; then
            echo "$page names $path, which is not in the tree"
            bad=1
        fi
    done
done
exit $bad
