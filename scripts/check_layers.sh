#!/bin/sh
# Fails when an include runs against the layers of src/:
#   - the module's folders, from the top: lifecycle, adventure, hostdata, terminal, common; a file
#     may include its own folder and the folders below it, and the platform layer. hostdata and
#     terminal stand side by side and include nothing of each other (the adventure shows the
#     host's messages through Show);
#   - a rules file of the adventure (module/adventure/*_rules.h, *_rules.cpp) holds rules over
#     plain values: it includes only the C++ standard library's headers, module/common (but not the visit's state),
#     the record and table descriptions (hostdata/player_record.h, hostdata/item_tables.h),
#     adventure/module_data.h and other rules headers;
#   - the platform layer includes only itself; every other program's folder (setup, ...) only itself
#     and the platform layer;
#   - no two files (a header with its source) include each other, directly or round a circle.
# One include runs back up on purpose, the tick seam: output and input must let the tick run at
# their safe points, and they reach it through module/lifecycle/tick_seam.h, which declares only
# that. Circles still being taken apart are listed in KNOWN_CIRCLES until they are gone.
set -e
SRC=${1:-"$(dirname "$0")/../src"}
cd "$SRC"

SEAM="module/lifecycle/tick_seam.h"
# Each circle as its files (without extension), sorted, separated by blanks; circles separated by
# "|". LAYERS_KNOWN_CIRCLES replaces the list (the checker's own test runs it on a tree of its own).
KNOWN_CIRCLES=${LAYERS_KNOWN_CIRCLES-""}

find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort | while read -r file; do
    sed -n -e 's|^#include "\([^"]*\)".*|\1|p' -e 's|^#include \(<[^>]*>\).*|\1|p' "$file" | while read -r included; do
        printf '%s %s\n' "$file" "$included"
    done
done | awk -v seam="$SEAM" -v known="$KNOWN_CIRCLES" '
function folder(path,    parts) {
    split(path, parts, "/")
    if (parts[1] == "module") return parts[3] == "" ? "module" : "module/" parts[2]
    return parts[1]
}
function rulesMayInclude(path) {
    if (path ~ /^module\/common\// && path != "module/common/visit_state.h") return 1
    if (path == "module/hostdata/player_record.h" || path == "module/hostdata/item_tables.h") return 1
    if (path == "module/adventure/module_data.h") return 1
    return path ~ /^module\/adventure\/[^\/]*_rules\.h$/
}
function component(path) {
    sub(/\.(h|cpp)$/, "", path)
    return path
}
BEGIN {
    rank["module"] = 7  # main.cpp
    rank["module/lifecycle"] = 6
    rank["module/adventure"] = 5
    rank["module/hostdata"] = 4
    rank["module/terminal"] = 3
    rank["module/common"] = 2
    rank["platform"] = 1
    split(known, circles, "|")
    for (i in circles) allowed[circles[i]] = 1
    bad = 0
}
{
    from = folder($1); to = folder($2)
    if ($2 ~ /^</) {  # a system header: a rules file takes only the C++ standard library
        if ($1 ~ /^module\/adventure\/[^\/]*_rules\.(h|cpp)$/ && $2 ~ /[\/.]/) {
            print "a rules file reaches past plain values: " $1 " includes " $2; bad = 1
        }
        next
    }
    if ($2 !~ /\//) next  # a header beside the file
    if (from in rank && to in rank) {
        if (rank[to] > rank[from] && !($2 == seam && from == "module/terminal")) {
            print "runs back up: " $1 " includes " $2; bad = 1
        }
        if (from == "module/hostdata" && to == "module/terminal") {
            print "hostdata reaches into terminal: " $1 " includes " $2; bad = 1
        }
    } else if (to != from && to != "platform") {
        print "crosses into another program: " $1 " includes " $2; bad = 1
    }
    if (from == "platform" && to != "platform") { print "platform reaches out: " $1 " includes " $2; bad = 1 }
    if ($1 ~ /^module\/adventure\/[^\/]*_rules\.(h|cpp)$/ && !rulesMayInclude($2)) {
        print "a rules file reaches past plain values: " $1 " includes " $2; bad = 1
    }
    u = component($1); v = component($2)
    if (u != v && $2 != seam) {
        if (!((u, v) in edge)) { edge[u, v] = 1; out[u] = out[u] " " v }
        node[u] = 1; node[v] = 1
    }
}
# Tarjan: every strongly connected set of more than one file is a circle.
function visit(u,    n, i, next_, w, members, count, list, j, k, t) {
    index_[u] = order; low[u] = order; order++
    stack[++top] = u; onStack[u] = 1
    n = split(out[u], next_, " ")
    for (i = 1; i <= n; i++) {
        w = next_[i]
        if (!(w in index_)) { visit(w); if (low[w] < low[u]) low[u] = low[w] }
        else if (onStack[w] && index_[w] < low[u]) low[u] = index_[w]
    }
    if (low[u] == index_[u]) {
        count = 0
        do { w = stack[top--]; onStack[w] = 0; members[++count] = w } while (w != u)
        if (count > 1) {
            for (j = 1; j <= count; j++)
                for (k = j + 1; k <= count; k++)
                    if (members[k] < members[j]) { t = members[j]; members[j] = members[k]; members[k] = t }
            list = members[1]
            for (j = 2; j <= count; j++) list = list " " members[j]
            if (!(list in allowed)) { print "files include each other: " list; bad = 1 }
            else seenAllowed[list] = 1
        }
    }
}
END {
    order = 0; top = 0
    for (u in node) if (!(u in index_)) visit(u)
    for (c in allowed) if (c != "" && !(c in seenAllowed)) { print "no longer a circle, take it off KNOWN_CIRCLES: " c; bad = 1 }
    exit bad
}'
