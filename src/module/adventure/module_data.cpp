// The adventure's state characters live in the caller's moduleData, so they are saved with the
// record before every prompt.
#include "module/adventure/module_data.h"

#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"

char ModuleChar(int position) {
    return CharAt(hostdata.callerRecord.moduleData, position);
}

void SetModuleChar(int position, char value) {
    SetCharAt(hostdata.callerRecord.moduleData, position, value);
}
