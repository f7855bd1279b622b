#!/bin/sh
# Formats every man page in the given directory (the build's man/, versions filled in) and fails on
# any warning groff or man gives.
set -e
status=0
for page in "$1"/*.6; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
exit $status
