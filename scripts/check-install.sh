#!/bin/sh
# Installs a build directory as README's recipe does (cmake --install --strip), below a temporary
# DESTDIR, and fails unless every installed program is stripped and README's removal takes it all
# away again: the files of install_manifest.txt, then the directories of its rmdir line (written
# for /usr/local, read here for the build's own prefix), leaving no file and no directory of ours.
#   scripts/check-install.sh <build directory>
set -e
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
DEST=$(mktemp -d "${TMPDIR:-/tmp}/gravden-install.XXXXXX")
trap 'rm -rf "$DEST"' EXIT
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
DESTDIR="$DEST" cmake --install "$BUILD" --strip >/dev/null
status=0

for program in gravden gravden-setup gravden-spy; do
    if ! file "$DEST$PREFIX/bin/$program" | grep -q ', stripped'; then
        echo "$PREFIX/bin/$program is not stripped"
        status=1
    fi
done

# README: xargs -d '\n' rm -f < build-install/install_manifest.txt, here below DESTDIR.
sed "s|^|$DEST|" "$BUILD/install_manifest.txt" | xargs -d '\n' rm -f
left=$(find "$DEST" -type f -o -type l)
if [ -n "$left" ]; then
    echo "files install_manifest.txt does not list:"
    echo "$left"
    status=1
fi

# README's rmdir line, its /usr/local read as this build's prefix.
directories=$(tr '\n' ' ' <"$SOURCE/README.md" | grep -o 'rmdir [^`]*' | head -n 1 | sed 's/^rmdir //')
if [ -z "$directories" ]; then
    echo "README gives no rmdir line"
    exit 1
fi
for directory in $directories; do
    rmdir "$DEST$(echo "$directory" | sed "s|^/usr/local|$PREFIX|")" || status=1
done
# What may stay: the prefix's own directories, which other packages share.
left=$(cd "$DEST$PREFIX" && find . -mindepth 1 -type d | sort |
       grep -v -x -e ./bin -e ./share -e ./share/man -e ./share/man/man6 -e ./share/doc || true)
if [ -n "$left" ]; then
    echo "directories README's rmdir line leaves behind:"
    echo "$left"
    status=1
fi
exit $status
