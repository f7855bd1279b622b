#include "platform/fault.h"

#include <cerrno>
#include <cstring>

void RaiseFault(const std::string& what) {
    throw RuntimeFault(what);
}

// Takes errno first, so nothing built on the way can change it.
void RaiseSystemFault(const std::string& operation, const std::string& path) {
    const int reason = errno;
    throw RuntimeFault(operation + " " + path + ": " + std::strerror(reason));
}
