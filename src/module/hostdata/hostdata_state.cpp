#include "module/hostdata/hostdata_state.h"
HostDataState hostdata;
void HostDataReset() {
    hostdata = HostDataState{};
    hostdata.callerRecord.name = "IGM";  // what the status line shows until the caller is found
}
