#!/bin/sh
# Checks every man page in the given directory (the build's man/, versions and paths filled in):
# it formats without any warning groff or man gives; its sections stand in the usual order (NAME,
# SYNOPSIS, DESCRIPTION, OPTIONS, EXIT STATUS, ENVIRONMENT, FILES, then the page's own sections,
# SEE ALSO last); its SEE ALSO names every other page of the directory; and no @VARIABLE@ was left
# unfilled.
set -e
status=0
fail() {
    echo "$1: $2"
    status=1
}
# The page's section names, one a line, quotes removed.
sections() {
    sed -n 's/^\.SH  *//p' "$1" | tr -d '"'
}
USUAL="NAME
SYNOPSIS
DESCRIPTION
OPTIONS
EXIT STATUS
ENVIRONMENT
FILES"
for page in "$1"/*.6; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        fail "$page" "formatting warnings:"
        echo "$warnings"
    fi

    found=$(sections "$page")
    head=$(echo "$found" | head -n 7)
    last=$(echo "$found" | tail -n 1)
    [ "$head" = "$USUAL" ] ||
        fail "$page" "the sections begin $(echo "$head" | paste -sd, -), not $(echo "$USUAL" | paste -sd, -)"
    [ "$last" = "SEE ALSO" ] || fail "$page" "the last section is $last, not SEE ALSO"
    echo "$found" | sed '1,7d;$d' | while read -r name; do
        if echo "$USUAL
SEE ALSO" | grep -qx "$name"; then
            echo "$page: $name stands among the page's own sections"
            exit 1
        fi
    done || status=1
    [ "$(echo "$found" | sort | uniq -d)" = "" ] || fail "$page" "a section appears twice"

    # SEE ALSO's references with the escapes of their hyphens removed.
    references=$(sed -n '/^\.SH  *"\{0,1\}SEE ALSO/,$p' "$page" | sed 's/\\-/-/g')
    for other in "$1"/*.6; do
        [ "$other" = "$page" ] && continue
        name=$(basename "$other" .6)
        echo "$references" | grep -qx "\.BR $name (6),\{0,1\}" ||
            fail "$page" "SEE ALSO does not name $name(6)"
    done

    if grep -n '@[A-Z_][A-Z_]*@' "$page"; then
        fail "$page" "a variable was not filled in"
    fi
done
exit $status
