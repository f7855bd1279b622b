/*
 * Carries out the end of a visit. FinishVisit picks the way out by cause; LeaveModule writes the
 * time file and goes on to ExitToHost, which saves the record and closes the port. EndProgram then
 * throws ProgramEnd, which RunToProgramEnd turns into the exit status, so none of these functions
 * returns.
 */
#include "module/lifecycle/exit.h"

#include "module/adventure/show_message.h"
#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/player_file.h"
#include "module/lifecycle/host_config.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/console_view.h"
#include "platform/serial.h"

// Gathered output reaches the line before anything is written to disk, as if sent at once.
void ExitToHost() {
    SerialSetCarrierMode(1);
    SerialFlush();
    // Blanked before the save, so that the stored record no longer shows the caller as inside.
    SetCharAt(hostdata.callerRecord.flags, FLAG_INSIDE, ' ');
    SavePlayer();
    TickOff();
    if (PortInUse()) SerialClose();
    EndProgram();
}

void LeaveModule() {
    Show(CrLf);
    SerialFlush();
    WriteTimeLeft();
    ExitToHost();
}

namespace {

constexpr int MESSAGE_TIME_UP = 143;

}  // namespace

void FinishVisit(VisitEndCause cause) {
    TickHoldForWayOut();
    // No case runs on into the next, because LeaveModule and ExitToHost end in a throw.
    switch (cause) {
        case VISIT_TIME_UP:
            Show("`%" + CrLf + CrLf);
            ShowMessage(MESSAGE_TIME_UP);
            Show(CrLf);
            LeaveModule();
        case VISIT_LEFT:
            LeaveModule();
        case VISIT_IDLE:
            CloseMessageFile();
            ExitToHost();
        case VISIT_CARRIER_LOST:
        case VISIT_HUNG_UP:
        case VISIT_SLAIN:
        case VISIT_UNKNOWN_CALLER:
            break;
    }
    ExitToHost();
}

void EndProgram() {
    ConsoleViewStop();
    throw ProgramEnd{0};
}
