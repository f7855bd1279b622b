// Plays the den's rules headless against a board made of the input: the caller's keys and the
// host's files come from the bytes, the real loaders read the files, and the rooms run command
// after command until the keys run out (the line then ends, as a hang-up does), the caller leaves
// or dies. The input is split at each "\n--\n" into, in order: the caller's keys, PLAYERS.DAT,
// NAMELIST.DAT, Stuff.Dat, SHADELOG.DAT and the sysop's keys (taken first, so a Ctrl-T there
// breaks in at the first prompt); a part the input does not reach is a sound default.
// A fault a bad file raises and the end of the visit are expected; anything else (a crash, a
// sanitizer report, another exception) is a finding.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "module/adventure/adventure_state.h"
#include "module/adventure/puzzle_codes.h"
#include "module/adventure/room_command.h"
#include "module/adventure/room_display.h"
#include "module/adventure/room_results.h"
#include "module/adventure/show_message.h"
#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/name_list.h"
#include "module/hostdata/player_file.h"
#include "module/lifecycle/error_handlers.h"
#include "module/lifecycle/exit.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/terminal_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/temporary_directory.h"

namespace {

constexpr std::string_view PART_SEPARATOR = "\n--\n";
constexpr size_t MOST_KEYS = 512;  // each key waits for the module to ask for it
constexpr int MOST_COMMANDS = 400;
const char* const CALLER_NAME = "John Caller";

enum Part { KEYS, PLAYERS, NAME_LIST, STUFF, SHADE_LOG, SYSOP_KEYS, PART_COUNT };

// The caller's line of the input being played: a pipe holding the keys, and /dev/null for
// everything sent.
int lineIn = -1;
int lineKeys = -1;
int lineOut = -1;

std::vector<std::string> Parts(std::string_view bytes) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < PART_COUNT) {
        const size_t at = bytes.find(PART_SEPARATOR);
        if (at == std::string_view::npos) break;
        parts.emplace_back(bytes.substr(0, at));
        bytes.remove_prefix(at + PART_SEPARATOR.size());
    }
    parts.emplace_back(bytes);
    return parts;
}

std::string DefaultStuff() {
    std::string text;
    for (const ItemList& list : STUFF_LISTS)
        for (int i = 0; i < list.items; ++i)
            text += (list.kind == ITEM_TEXT ? "\"item " + std::to_string(i) + "\""
                                            : std::to_string(100 * (i + 1))) +
                    "\r\n";
    return text;
}

std::string DefaultPlayers() {
    PlayerRecord caller;
    caller.name = "Crusher";
    caller.bucksOnHand = "500";
    caller.sex = "M";
    caller.flags = std::string(19, ' ');
    caller.weaponCode = "C";
    caller.defenseCode = "B";
    caller.hitPoints = "45";
    caller.experience = "1200";
    caller.skillLevel = "3";
    caller.closetFights = "3";
    caller.playerFights = "1";
    return FormatPlayerRecord(caller);
}

// Every message the module shows, numbered in its text, so a lookup of the wrong record shows.
std::string DefaultMessages() {
    std::string text;
    for (int n = 1; n <= 253; ++n)
        text += FixWidth("`2message " + std::to_string(n), 78) + "\r\n";
    return text;
}

std::string dataDirectory;  // made for the first input, removed when the process ends

void RemoveDataDirectory() {
    std::filesystem::remove_all(dataDirectory);
}

// The board's data directory; every input rewrites its files.
const std::string& DataDirectory() {
    if (dataDirectory.empty()) {
        dataDirectory = MakeTemporaryDirectory("den-fuzz") + "/";
        atexit(RemoveDataDirectory);
        WriteWholeFile(dataDirectory + "Modulex.dat", DefaultMessages());
    }
    return dataDirectory;
}

void WriteBoard(const std::vector<std::string>& parts) {
    const std::string& data = DataDirectory();
    auto part = [&parts](Part p, const std::string& fallback) {
        return p < parts.size() ? parts[p] : fallback;
    };
    WriteWholeFile(data + "PLAYERS.DAT", part(PLAYERS, DefaultPlayers()));
    WriteWholeFile(data + "NAMELIST.DAT", part(NAME_LIST, std::string(CALLER_NAME) + "~Crusher\r\n"));
    WriteWholeFile(data + "Stuff.Dat", part(STUFF, DefaultStuff()));
    WriteWholeFile(data + "SHADELOG.DAT", part(SHADE_LOG, "`0 Dr. Voskin      - `9Beware.\r\n"));
    WriteWholeFile(data + "NEWS.ASC", "");
}

// Every subsystem as the program starts it, the caller's line a pipe and the sysop's keys queued.
void ResetModule(const std::string& sysopKeys) {
    TerminalReset();
    VisitReset();
    HostDataReset();
    ErrorHandlersReset();
    AdventureReset();
    ConsoleReset();
    KeyboardResetForTest();
    SerialResetForTest();
    TickResetForTest();
    RandomScriptForTest({});
    RandomSeed(1);
    int line[2];
    if (pipe(line) != 0) abort();
    lineIn = line[0];
    lineKeys = line[1];
    lineOut = open("/dev/null", O_WRONLY);
    SerialAttachForTest(lineIn, lineOut);
    for (char key : sysopKeys.substr(0, MOST_KEYS))
        KeyboardQueueForTest(std::string(1, key));
    terminal.portNumber = 1;
    terminal.CallerName = CALLER_NAME;
    visit.DataPath = DataDirectory();
    visit.NewsFile = DataDirectory() + "NEWS.ASC";
    visit.minutesLeft = 30;
    visit.statusLineOn = true;
}

// The loaders, then the caller as start-up takes them.
void Enter() {
    const std::string& data = visit.DataPath;
    OpenMessageFile(data);
    hostdata.tables = LoadItemTables(data);
    hostdata.callerRecord.name = LookupGameName(data, terminal.CallerName);
    if (hostdata.callerRecord.name.empty()) return;
    const std::string gameName = hostdata.callerRecord.name;
    LoadPlayer(data, gameName);
    hostdata.callerRecord = hostdata.LoadedRecord;
    hostdata.callerRecord.name = gameName;
    RepairPuzzleCodes();
    hostdata.playerLoaded = true;
}

// Commands until the caller leaves or dies, or the keys run out and the line ends the visit; as
// the main loop does, but a death does not pause.
void Play() {
    int room = ROOM_LOBBY;
    for (int commands = 0; commands < MOST_COMMANDS;) {
        RoomDisplay(room);
        int result = ROOM_STAY;
        for (; (result == ROOM_STAY || result == ROOM_NO_MATCH) && commands < MOST_COMMANDS; ++commands) {
            SavePlayer();
            result = RoomCommand(room);
            if (KilledByCommand()) EndVisit(VISIT_LEFT);
            if (result == ROOM_NO_MATCH) ShowMessage(MESSAGE_NO_MATCH);
        }
        if (result == ROOM_LEAVE) EndVisit(VISIT_LEFT);
        if (result != ROOM_REDRAW && result != ROOM_STAY && result != ROOM_NO_MATCH) room = result;
    }
}

// The way out of a raised end, as the top level carries it out; an end raised on the way (the
// line drops during its texts) replaces it.
void Finish(VisitEndCause cause) {
    for (int ends = 0; ends < 3; ++ends) {
        try {
            FinishVisit(cause);
        } catch (const VisitEnd& end) {
            cause = end.cause;
        }
    }
}

// True while the thread sleeps in a poll. Only the wait for a key sleeps there: the line's own
// looks poll without a timeout and never sleep, and what is sent goes to /dev/null at once.
bool WaitsInPoll(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    file >> number;
    return number == SYS_poll || number == SYS_ppoll;
}

bool LineEmpty() {
    int waiting = 0;
    return ioctl(lineIn, FIONREAD, &waiting) == 0 && waiting == 0;
}

// True once the player has taken everything from the line and sleeps waiting for a key; false
// when the play ended first.
bool AwaitTheWait(pid_t player, const std::atomic<bool>& playing) {
    while (playing) {
        if (LineEmpty() && WaitsInPoll(player)) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return false;
}

// The caller types each key only once the module waits for one, as a person does (type-ahead
// would be dropped where a line is read), and hangs up once every key is taken. So the same input
// always plays the same way.
void TypeKeysThenHangUp(std::string keys, pid_t player, const std::atomic<bool>& playing) {
    for (char key : keys) {
        if (!AwaitTheWait(player, playing)) return;
        if (write(lineKeys, &key, 1) != 1) return;
    }
    if (!AwaitTheWait(player, playing)) return;
    close(lineKeys);
    lineKeys = -1;
}

void CloseLine() {
    CloseMessageFile();
    SerialResetForTest();
    for (int fd : {lineIn, lineKeys, lineOut})
        if (fd >= 0) close(fd);
    lineIn = lineKeys = lineOut = -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Parts(std::string_view(reinterpret_cast<const char*>(data), size));
    WriteBoard(parts);
    ResetModule(parts.size() > SYSOP_KEYS ? parts[SYSOP_KEYS] : "");
    std::atomic<bool> playing = true;
    std::thread caller(TypeKeysThenHangUp, parts[KEYS].substr(0, MOST_KEYS), gettid(), std::cref(playing));
    const int here = open(".", O_RDONLY | O_DIRECTORY);
    if (here < 0 || chdir(DataDirectory().c_str()) != 0) abort();  // the time file is written here
    try {
        try {
            Enter();
            if (hostdata.playerLoaded) Play();
        } catch (const VisitEnd& end) {
            Finish(end.cause);
        }
    } catch (const RuntimeFault&) {
        // a bad file: the error handlers take it in the program
    } catch (const ProgramEnd&) {
        // the visit is over
    }
    if (fchdir(here) != 0) abort();
    close(here);
    playing = false;
    caller.join();
    CloseLine();
    return 0;
}
