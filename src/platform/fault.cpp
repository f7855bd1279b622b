#include "platform/fault.h"

#include <cerrno>
#include <cstring>

namespace {

// A fault's text travels as a C string (what()), which would end at a NUL byte; a NUL inside a
// name read from a host file is kept visible as "^@" instead.
std::string WithoutNul(const std::string& text) {
    if (text.find('\0') == std::string::npos) return text;
    std::string shown;
    for (const char c : text) {
        if (c == '\0')
            shown += "^@";
        else
            shown += c;
    }
    return shown;
}

}  // namespace

void RaiseFault(const std::string& what) {
    throw RuntimeFault(WithoutNul(what));
}

// Takes errno first, so nothing built on the way can change it.
void RaiseSystemFault(const std::string& operation, const std::string& path) {
    const int reason = errno;
    throw RuntimeFault(WithoutNul(operation + " " + path + ": " + std::strerror(reason)));
}
