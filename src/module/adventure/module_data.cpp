// The adventure's state characters live in the caller's moduleData, so they are saved with the
// record before every prompt.
#include "module/adventure/module_data.h"

#include "module/common/text.h"
#include "module/lifecycle/lifecycle_state.h"

char ModuleChar(int position) {
    return CharAt(lifecycle.callerRecord.moduleData, position);
}

void SetModuleChar(int position, char value) {
    SetCharAt(lifecycle.callerRecord.moduleData, position, value);
}
