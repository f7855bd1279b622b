#!/bin/sh
# Configures the source tree for the install prefixes /usr/local (cmake --install's default) and
# /usr (the Debian package) and fails unless every formatted man page names the demo board and the
# host guide where that install puts them, and no other prefix's paths.
set -e
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
DIR=$(mktemp -d "${TMPDIR:-/tmp}/gravden-prefix.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
status=0
for prefix in /usr/local /usr; do
    build="$DIR/build$(echo "$prefix" | tr / -)"
    cmake -S "$SOURCE" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" -DGRAVDEN_TESTS=OFF \
          -DGRAVDEN_BENCH=OFF -Wno-dev >"$DIR/configure.log" 2>&1 || { cat "$DIR/configure.log"; exit 1; }
    for page in "$build"/man/*.6; do
        text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | col -b)
        echo "$text" | grep -q "$prefix/share/doc/gravden/hosting.md" || {
            echo "$page (prefix $prefix) does not name $prefix/share/doc/gravden/hosting.md"
            status=1
        }
        # Every path under /usr the page names is one of this install's shared files.
        wrong=$(echo "$text" | grep -o '/usr[^ ,;)]*' | grep -v "^$prefix/share/" || true)
        if [ -n "$wrong" ]; then
            echo "$page (prefix $prefix) names $wrong"
            status=1
        fi
    done
    text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$build/man/gravden.6" 2>/dev/null | col -b)
    echo "$text" | grep -q "cp -r $prefix/share/gravden/demo " || {
        echo "gravden.6 (prefix $prefix) does not copy the demo board from $prefix/share/gravden/demo"
        status=1
    }
done
exit $status
