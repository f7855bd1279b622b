#include "platform/fault.h"
void RaiseFault(const std::string& what) { throw RuntimeFault(what); }
void RaiseSystemFault(const std::string& operation, const std::string& path) { throw RuntimeFault(operation + " " + path); }
