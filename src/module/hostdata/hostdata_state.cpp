#include "module/hostdata/hostdata_state.h"
HostDataState hostdata;
void HostDataReset() {
    hostdata = HostDataState{};
}
