// gravden --check N<n>: what a sysop runs in the node's directory, as the node's user, before the
// first caller. Every file the node uses is read with the module's own readers, and what the node
// must write is looked at; one line per check on standard output, "ok" or what is wrong, why and
// what to do. Nothing is created, changed or logged.
#pragma once

// The first argument is "--check". Returns the exit status: 0 when every check holds, 1 otherwise.
int RunCheck(int argc, char** argv);
