#include "module/lifecycle/startup.h"

#include <iterator>
#include <string>
#include <vector>

#include "module/adventure/adventure_state.h"
#include "module/adventure/puzzle_codes.h"
#include "module/adventure/room_command.h"
#include "module/adventure/room_display.h"
#include "module/adventure/room_results.h"
#include "module/adventure/show_message.h"
#include "module/adventure/title_picture.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/name_list.h"
#include "module/hostdata/player_file.h"
#include "module/lifecycle/error_handlers.h"
#include "module/lifecycle/exit.h"
#include "module/lifecycle/host_config.h"
#include "module/lifecycle/node_number.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/input.h"
#include "module/terminal/local_diagnosis.h"
#include "module/terminal/modem_config.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "module/terminal/terminal_state.h"
#include "platform/appending.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/fault.h"
#include "platform/last_resort.h"
#include "platform/node_argument.h"
#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/watch_point.h"

namespace {

const char* const DATA_DIRECTORY_HINT = "DATA directory not found... please run Install.";

// On the local screen and, when standard error is a terminal, there as well, drawn the same way;
// then the program ends, having touched no file.
[[noreturn]] void ShowStartNote(std::vector<std::string> lines) {
    ConsoleClear();
    ConsoleSetForeground(15);
    lines.resize(lines.size() + 2);  // two empty lines
    for (const std::string& line : lines) {
        ConsoleWriteText(line);
        ConsoleNewLine();
    }
    DiagnosisReportScreen(lines);
    EndProgram();
}

[[noreturn]] void ShowNodeNote() {
    ShowStartNote(std::vector<std::string>(std::begin(NODE_NOTE_LINES), std::end(NODE_NOTE_LINES)));
}

// The argument that holds the node number: the first one with an "N" in it.
std::string NodeArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.find_first_of("Nn") != std::string::npos) return argument;
    }
    return "";
}

// A node number the two-digit rule would read as another node is refused, so two callers never
// share a node's files.
[[noreturn]] void ShowNodeTooLong(const std::string& argument) {
    ShowStartNote({"The node number in \"" + DiagnosisPrintable(argument) +
                   "\" has more than two digits: the nodes are 0 to 99."});
}

// The loaded record becomes the caller's, the sex as one capital letter and the skill level as a
// plain number.
void TakeLoadedRecord() {
    PlayerRecord record = hostdata.LoadedRecord;
    record.sex = UpperCase(record.sex.substr(0, 1));
    record.skillLevel = PlainNumber(WholeValue(record.skillLevel));
    hostdata.callerRecord = record;
}

// Before anything is read: the general handler and the tick held. The caller is still "IGM", no
// record loaded and no scream counted: RunModuleProgram's resets, once each, left them so.
void PrepareRun() {
    InstallErrorHandler(GENERAL_ERROR_HANDLER);
    TickInstallSuspended();
}

// The node's files and the port. The message file stays open for the run.
void OpenNodeFiles() {
    ReadHostConfig();
    ReadModemConfig();
    ReadTimeLeft();
    // The hint blames the data directory only when it is in fact missing; any other failure is
    // told by the fault's own line, which names the file and the reason.
    if (!DataDirectoryFound(visit.DataPath)) visit.ErrorHint = DATA_DIRECTORY_HINT;
    OpenMessageFile(visit.DataPath);
}

// The item tables under their own handler, then the random generator; the tick starts.
void LoadTablesAndStartClock() {
    InstallErrorHandler(TABLES_ERROR_HANDLER);
    visit.ErrorHint = "STUFF.DAT is i/c.";
    hostdata.tables = LoadItemTables(visit.DataPath);
    visit.ErrorHint = "Unknown.";
    RandomSeed(TimeOfDay());
    InstallErrorHandler(GENERAL_ERROR_HANDLER);
    TickResume();
    visit.statusLineOn = true;
    DrawStatusLine(hostdata.callerRecord.name);
    visit.CurrentRoom = ROOM_LOBBY;
}

// Finds the caller through the name list and loads the record; a caller nobody knows leaves
// without anything saved.
void FindCaller() {
    InstallErrorHandler(NAME_LIST_ERROR_HANDLER);
    hostdata.callerRecord.name = LookupGameName(visit.DataPath, terminal.CallerName);
    InstallErrorHandler(GENERAL_ERROR_HANDLER);
    if (hostdata.callerRecord.name.empty()) EndVisit(VISIT_UNKNOWN_CALLER);
    LoadPlayer(visit.DataPath, hostdata.callerRecord.name);
    if (hostdata.callerRecord.name.empty()) EndVisit(VISIT_UNKNOWN_CALLER);
    std::string gameName = hostdata.callerRecord.name;
    TakeLoadedRecord();
    hostdata.callerRecord.name = gameName;  // saved as the name list spells it
}

// Marks the caller as inside the module and saves; from here on every way out saves.
void EnterModule() {
    RepairPuzzleCodes();
    SetCharAt(hostdata.callerRecord.flags, FLAG_INSIDE, INSIDE_MARK);
    hostdata.playerLoaded = true;
    SavePlayer();
    DrawStatusLine(hostdata.callerRecord.name);
    // Raised in memory only: the save above keeps the stored level, the next one writes this.
    if (WholeValue(hostdata.callerRecord.skillLevel) < 1) hostdata.callerRecord.skillLevel = "1";
}

}  // namespace

void StartUp(int argc, char** argv) {
    const std::string commandLine = JoinedArguments(argc, argv);
    if (!NodeNumberFromCommandLine(commandLine, visit.NodeNumber)) ShowNodeNote();
    if (NodeNumberTooLong(commandLine)) ShowNodeTooLong(NodeArgument(argc, argv));
    DiagnosisSetNode(visit.NodeNumber);
    WatchPointStart(visit.NodeNumber);
    PrepareRun();
    OpenNodeFiles();
    LoadTablesAndStartClock();
    FindCaller();
    EnterModule();
    TitleScreen();
    GotoXY(1, 23);
    PressAnyKey();
}

void MainLoop() {
    for (;;) {
        DrawStatusLine(hostdata.callerRecord.name);
        RoomDisplay(visit.CurrentRoom);
        int result = ROOM_STAY;
        while (result == ROOM_STAY || result == ROOM_NO_MATCH) {
            SavePlayer();
            result = RoomCommand(visit.CurrentRoom);
            if (KilledByCommand()) {
                Pause(2);
                EndVisit(VISIT_LEFT);
            }
            if (result == ROOM_NO_MATCH) {
                Show(CrLf);
                ShowMessage(MESSAGE_NO_MATCH);
            }
        }
        if (result == ROOM_LEAVE) EndVisit(VISIT_LEFT);
        if (result != ROOM_REDRAW) visit.CurrentRoom = result;
    }
}

namespace {

// Between the tries of an append waiting for another node's lock: the caller gets what was shown
// so far, the caller's hang-up ends the visit there as in every other wait, and the tick goes on.
void AppendWaitSafePoint() {
    SerialFlush();
    if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    SafePoint();
}

}  // namespace

int RunModuleProgram(int argc, char** argv) {
    TerminalReset();
    VisitReset();
    HostDataReset();
    AdventureReset();
    ErrorHandlersReset();
    ConsoleReset();
    DiagnosisSetProgram("gravden");
    LastResortSetProgram("gravden");
    SignalsInstall();
    SignalsEndWithinGrace();
    SetAppendWaitCheck(AppendWaitSafePoint);
    return RunToProgramEnd([argc, argv] {
        StartUp(argc, argv);
        MainLoop();
    });
}
