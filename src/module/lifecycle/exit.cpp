#include "module/lifecycle/exit.h"

#include "module/common/text.h"
#include "module/lifecycle/host_config.h"
#include "module/lifecycle/lifecycle_state.h"
#include "module/lifecycle/save_player.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/console_view.h"
#include "platform/serial.h"

void ExitToHost() {
    SerialSetCarrierMode(1);
    SetCharAt(lifecycle.callerRecord.flags, FLAG_INSIDE, ' ');
    SavePlayer();
    TickOff();
    if (PortInUse()) SerialClose();
    EndProgram();
}

void LeaveModule() {
    Show(CrLf);
    WriteTimeLeft();
    ExitToHost();
}

void EndProgram() {
    ConsoleViewStop();
    throw ProgramEnd{0};
}
