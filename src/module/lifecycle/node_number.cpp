#include "module/lifecycle/node_number.h"

#include "module/common/text.h"

const char* const NODE_NOTE_LINES[4] = {
    "Note: You must now pass a node number to Mazoria, in the",
    "      form Nx.  such as MAZORIA N0 (for a single-node bbs) or",
    "      MAZORIA N1, MAZORIA N2, MAZORIA N3, MAZORIA N18 and",
    "      so on.  Read the .docs for info on setting this up.",
};

bool ParseNodeNumber(std::string_view commandLine, int& node) {
    std::string line = UpperCase(commandLine);
    size_t first = line.find_first_not_of(' ');
    line = (first == std::string::npos ? std::string() : line.substr(first)) + "  ";
    size_t n = line.find('N');
    if (n == std::string::npos) return false;
    node = static_cast<int>(WholeValue(line.substr(n + 1, 2)));
    return true;
}
