/*
 * Holds the note as one string per screen line; whoever shows it adds the line ends.
 */
#include "module/lifecycle/node_number.h"

const char* const NODE_NOTE_LINES[4] = {
    "Note: You must now pass a node number to Mazoria, in the",
    "      form Nx.  such as MAZORIA N0 (for a single-node bbs) or",
    "      MAZORIA N1, MAZORIA N2, MAZORIA N3, MAZORIA N18 and",
    "      so on.  Read the .docs for info on setting this up.",
};
