// The note shown when the command line carries no node number (platform/node_argument.h reads it).
#pragma once

// The four-line note for a missing node number.
extern const char* const NODE_NOTE_LINES[4];
