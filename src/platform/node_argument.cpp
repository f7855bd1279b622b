/*
 * Finds the node number in a command line and tells when its digits run on past the part that is
 * read. Both functions start at the first N of either case, wherever it stands, even inside a
 * word.
 */
#include "platform/node_argument.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole value of a short text, rounded half away from zero at the first fraction digit.
int WholeValueOf(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    while (i < text.size() && IsDigit(text[i]))
        value = value * 10 + (text[i++] - '0');
    // ".5" has no whole digits and goes from 0 to 1; in "7." no digit follows the point, so it
    // stays 7.
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '5' && IsDigit(text[i + 1])) ++value;
    return negative ? -value : value;
}

}  // namespace

bool NodeNumberFromCommandLine(std::string_view commandLine, int& node) {
    std::string line(commandLine);
    for (char& c : line)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const size_t first = line.find_first_not_of(' ');
    // The two blanks guarantee two characters after an N that ends the line; "N" alone then reads
    // as 0.
    line = (first == std::string::npos ? std::string() : line.substr(first)) + "  ";
    const size_t n = line.find('N');
    if (n == std::string::npos) return false;
    node = WholeValueOf(std::string_view(line).substr(n + 1, 2));
    return true;
}

bool NodeNumberTooLong(std::string_view commandLine) {
    const size_t n = commandLine.find_first_of("Nn");
    if (n == std::string_view::npos) return false;
    const std::string_view after = commandLine.substr(n + 1);
    size_t i = 0;
    while (i < after.size() && after[i] == ' ')
        ++i;
    if (i < after.size() && (after[i] == '-' || after[i] == '+')) ++i;
    while (i < after.size() && IsDigit(after[i]))
        ++i;
    // i counts blanks and the sign as well: "N-10" ends at 3 on a digit and is too long, "N5X"
    // stops at 1.
    return i > 2 && IsDigit(after[i - 1]);  // digits stand beyond the two characters read
}

std::string JoinedArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}
