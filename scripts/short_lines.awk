# Turns ctest's result lines into short ones (ok, skip, off, FAILED, NOT RUN, TIMEOUT) and drops its
# start lines; the output of failing tests and the summaries pass as they are. A skipped test
# (GTEST_SKIP, or a script's skip status) is no failure: its line reads "skip" and stays on the
# screen, since it says what this machine did not test.
#     awk -v width=<columns> -v tty=<1 when drawing over one progress line> -f short_lines.awk
function flush() { if (drawn) { printf "\r\033[K"; drawn = 0 } }
/^Internal ctest changing into directory|^Test project |^ *Start +[0-9]+: / { next }
match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
    split($1, counter, "/")
    rest = substr($0, RLENGTH + 1)
    name = rest
    sub(/ .*/, "", name)
    # What follows the run of dots after the name and any "# GetParam() = ...".
    status = match(rest, /\.+ *[^.]*[0-9.]+ sec$/) ? substr(rest, RSTART, RLENGTH) : rest
    sub(/^\.+ */, "", status)
    seconds = match(status, /[0-9.]+ sec$/) ? substr(status, RSTART, RLENGTH - 4) : 0
    sub(/ +[0-9.]+ sec$/, "", status)
    if (status ~ /^Passed/) word = "ok"
    else if (status ~ /Skipped/) word = "skip"
    else if (status ~ /Disabled/) word = "off"
    else if (status ~ /Timeout/) word = "TIMEOUT"
    else if (status ~ /Not Run/) word = "NOT RUN"
    else word = "FAILED"
    line = sprintf("%*d/%s %-7s %6.2fs %s", length(counter[2]), counter[1], counter[2], word,
                   seconds, name)
    failed = word != "ok" && word != "off" && word != "skip"
    if (!failed && length(line) > width - 1) line = substr(line, 1, width - 4) "..."
    if (tty && !failed && word != "skip") { flush(); printf "%s", line; drawn = 1; fflush(); next }
    flush()
    print line
    next
}
{ flush(); print }
END { flush() }
