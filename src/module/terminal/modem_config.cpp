#include "module/terminal/modem_config.h"

#include <unistd.h>

#include <climits>

#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/local_diagnosis.h"
#include "module/terminal/terminal_state.h"
#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/last_resort.h"
#include "platform/serial.h"
#include "platform/text_file.h"

namespace {

// The next item as a whole number, held in an int like the host's 16-bit fields (cut to the
// int's range rather than wrapped).
int ReadWholeItem(TextCursor& cursor) {
    const long long value = WholeValue(ReadTextItem(cursor));
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The console shows the sysop's view only when it is a terminal that is not the caller's line.
void StartConsoleView() {
    const bool driverMode = SerialModeInUse() == SERIAL_DRIVER;
    if (!driverMode && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        ConsoleViewStart(STDIN_FILENO, STDOUT_FILENO);
    DiagnosisConsoleKnown();
    LastResortLineOnStandardStreams(driverMode);
    LastResortViewOn(ConsoleViewActive() ? STDOUT_FILENO : -1);
}

// Driver mode was asked for with exactly 1 and the driver did not answer with its signature.
bool FossilFailed() {
    return terminal.portNumber > 0 && terminal.irqOrStatus != FOSSIL_SIGNATURE && terminal.useFossil == 1;
}

}  // namespace

std::string ModemConfigFileName(int node) {
    return node == 0 ? "MODEM.CFG" : "MODEM." + std::to_string(node);
}

void ParseModemConfig(std::string_view bytes) {
    TextCursor cursor{bytes, 0};
    terminal.CallerName = ReadTextItem(cursor);
    terminal.portNumber = ReadWholeItem(cursor);
    terminal.irqOrStatus = ReadWholeItem(cursor);
    terminal.dataBits = ReadWholeItem(cursor);
    terminal.parity = ReadWholeItem(cursor);
    terminal.stopBits = ReadWholeItem(cursor);
    terminal.configuredBaud = static_cast<long>(WholeValue(ReadTextItem(cursor)));
    terminal.flowControl = ReadWholeItem(cursor);
    terminal.useFossil = ReadWholeItem(cursor);
}

void ReadModemConfig() {
    const std::string name = ModemConfigFileName(visit.NodeNumber);
    const std::string bytes = ReadSmallFile(name);
    NameFileInFaults(name, [&] { ParseModemConfig(bytes); });
    // The modes the line or the sysop's view will change, for the end that can restore nothing else.
    LastResortKeepTerminal(STDIN_FILENO);
    SerialOpen(terminal.portNumber, terminal.irqOrStatus, terminal.dataBits, terminal.parity,
               terminal.stopBits, 0, terminal.flowControl, terminal.useFossil);
    StartConsoleView();
    if (FossilFailed()) {
        ShowDiagnosis(" SYSOP: Fossil was not initialized correctly.");
        throw ProgramEnd{0};  // nothing is loaded yet, so nothing is saved
    }
}
