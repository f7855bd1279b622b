// Run-time faults: every failing file or device operation raises one; the program's top level
// hands it to the error handler installed at that moment.
#pragma once

#include <stdexcept>
#include <string>

struct RuntimeFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises a fault with the given description.
[[noreturn]] void RaiseFault(const std::string& what);

// Raises a fault for a failed system call: "<operation> <path>: <strerror(errno)>".
[[noreturn]] void RaiseSystemFault(const std::string& operation, const std::string& path);
