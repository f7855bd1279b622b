// gravden-spy N<n>: the sysop's window on a running node, through the node's watch point.
#pragma once

// Runs the spy with the program's arguments; returns the exit status: 0 when the sysop left or
// the visit ended, 1 when there is nothing to watch or the watch broke off, 2 for a wrong command.
int RunSpy(int argc, char** argv);
