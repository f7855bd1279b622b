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

// Runs a step that works on the bytes of the named file and returns what it returns; a fault the
// step raises is raised again with the file's name in front ("MODEM.1: input past end of file"), so
// the reason tells the sysop which file to mend.
template <typename Step>
decltype(auto) NameFileInFaults(const std::string& name, Step&& step) {
    try {
        return step();
    } catch (const RuntimeFault& fault) {
        RaiseFault(name + ": " + fault.what());
    }
}
