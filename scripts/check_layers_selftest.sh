#!/bin/sh
# Shows that check_layers.sh fails on each kind of fault it exists for, in a small tree of its own.
set -e
export LAYERS_KNOWN_CIRCLES=""
CHECK="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/module/terminal" "$TREE/module/lifecycle" "$TREE/module/hostdata" "$TREE/module/adventure" \
    "$TREE/platform" "$TREE/setup"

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
echo '#include "module/terminal/show.h"' >"$TREE/module/hostdata/message_file.cpp"
expect_failure "hostdata including terminal"
echo '#include "module/terminal/show.h"' >"$TREE/module/adventure/statue_rules.cpp"
expect_failure "a rules file including a screen header"
echo '#include "module/hostdata/hostdata_state.h"' >"$TREE/module/adventure/lobby_rules.h"
expect_failure "a rules file including module-wide state"
echo '#include "module/common/visit_state.h"' >"$TREE/module/adventure/lobby_rules.cpp"
expect_failure "a rules file including the visit's state"
echo '#include "platform/clock.h"' >"$TREE/module/adventure/panels_rules.cpp"
expect_failure "a rules file including the platform"
echo '#include <unistd.h>' >"$TREE/module/adventure/panels_rules.cpp"
expect_failure "a rules file including a system interface"
echo '#include <string>' >"$TREE/module/adventure/statue_rules.cpp"
for included in "module/common/text.h" "module/hostdata/player_record.h" "module/hostdata/item_tables.h" \
    "module/adventure/module_data.h" "module/adventure/puzzle_rules.h"; do
    echo "#include \"$included\"" >>"$TREE/module/adventure/statue_rules.cpp"
done
echo '#include "module/terminal/show.h"' >"$TREE/module/adventure/statue.cpp"
echo '#include "module/terminal/show.h"' >"$TREE/module/adventure/statue_rules_test.cpp"
sh "$CHECK" "$TREE" || { echo "the includes a rules file may have were refused"; exit 1; }
rm -f "$TREE"/module/*/*
echo '#include "module/lifecycle/tick_seam.h"' >"$TREE/module/terminal/input.cpp"
echo '#include "module/lifecycle/tick_seam.h"' >"$TREE/module/terminal/local_ansi.cpp"
sh "$CHECK" "$TREE" || { echo "the tick seam was refused"; exit 1; }
echo "every fault caught, the seam and the includes a rules file may have let through"
