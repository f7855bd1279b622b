// Diagnoses that the sysop's screen cannot show go to the logs, and to standard error while nobody
// knows yet whether standard error is the caller's line.
#include "platform/diagnosis.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/appending.h"
#include "platform/console_view.h"
#include "platform/standard_descriptors.h"
#include "platform/text_codec.h"

namespace {

const char* const SYSTEM_LOG_SOCKET = "/dev/log";
const char* const FALLBACK_LOG = "GRAVDEN.LOG";  // in the working directory

struct DiagnosisState {
    std::string program = "gravden";                  // syslog tag; openlog keeps a pointer to it
    std::string node = "-";                           // for the lines of GRAVDEN_LOG and GRAVDEN.LOG
    bool logOpen = false;                             // openlog done with the current tag
    bool consoleKnown = false;                        // the port start-up has decided the console
    std::string systemLogSocket = SYSTEM_LOG_SOCKET;  // where syslog sends its lines
    int systemLogReachable = -1;                      // -1 not checked yet, else 0 or 1
    bool lineKnown = false;                           // DiagnosisLineIs has told where the line is
    int lineRead = -1;                                // the line's descriptors, -1 for none
    int lineWrite = -1;
    std::string held;  // for standard error, until the line is known
};

DiagnosisState diagnosis;

void OpenLog() {
    if (diagnosis.logOpen) return;
    openlog(diagnosis.program.c_str(), LOG_PID, LOG_USER);
    diagnosis.logOpen = true;
}

// Whether a system logger listens: syslog itself drops lines silently when none does.
bool SystemLogReachable() {
    if (diagnosis.systemLogReachable >= 0) return diagnosis.systemLogReachable == 1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, diagnosis.systemLogSocket.c_str(), sizeof address.sun_path - 1);
    bool reached = false;
    for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (reached) break;
    }
    diagnosis.systemLogReachable = reached ? 1 : 0;
    return reached;
}

// One write, so the line is not split among other output; a failure has nowhere to go.
void WriteAll(int fd, const std::string& text) {
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
}

// "2026-12-24 13:15:02 node 3 gravden: text", ended by a line feed.
std::string LogLine(const std::string& utf8) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(stamp) + " node " + diagnosis.node + " " + diagnosis.program + ": " + utf8 + "\n";
}

// Appends the line in one write: on a file opened for appending, lines of nodes sharing the file
// never mix, and a line the disk has no room for is left out whole (AppendWhole). No lock is taken:
// a note for the sysop never waits for another node. No log waits for a reader (a FIFO at the
// name). The sysop's own GRAVDEN_LOG is written whatever it is; the fixed name in a shared
// directory is never followed as a link, and is written only as a regular file, so a FIFO or a
// device planted there gets nothing.
enum LogName { SYSOPS_LOG, FIXED_LOG };

void AppendToLog(const char* path, LogName name, const std::string& utf8) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                      (name == FIXED_LOG ? O_NOFOLLOW : 0);
    const int fd = open(path, flags, 0666);
    if (fd < 0) return;
    struct stat status {};
    if (name == SYSOPS_LOG || (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))) {
        [[maybe_unused]] const int failure = AppendWhole(fd, LogLine(utf8));  // has nowhere to go
    }
    close(fd);
}

const char* NamedLog() {
    const char* path = std::getenv("GRAVDEN_LOG");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// Everything but standard error: the named log, then the view or the system log. True when the
// line went to the system log.
bool Record(const std::string& utf8) {
    const char* named = NamedLog();
    if (named != nullptr) AppendToLog(named, SYSOPS_LOG, utf8);
    if (ConsoleViewActive()) {
        ConsoleViewWriteOnStop(utf8);
    } else if (SystemLogReachable()) {
        OpenLog();
        syslog(LOG_NOTICE, "%s", utf8.c_str());
        return true;
    } else if (named == nullptr) {
        AppendToLog(FALLBACK_LOG, FIXED_LOG, utf8);
    }
    return false;
}

bool StandardErrorOpen() {
    return !diagnosis.consoleKnown && !ConsoleViewActive();
}

enum StandardErrorUse { WRITE_IT, HOLD_IT, DROP_IT };

// Whether standard error may be the caller's line, by what is known now. Asked at every write, as
// standard error may be changed between them (tests do).
StandardErrorUse UseOfStandardError() {
    if (diagnosis.lineKnown) {
        const bool line = SameOpenFile(STDERR_FILENO, diagnosis.lineRead) ||
                          SameOpenFile(STDERR_FILENO, diagnosis.lineWrite);
        return line ? DROP_IT : WRITE_IT;
    }
    if (!SameOpenFile(STDERR_FILENO, STDIN_FILENO) && !SameOpenFile(STDERR_FILENO, STDOUT_FILENO))
        return WRITE_IT;
    struct stat status {};
    // A socket is never the sysop's terminal: shared with standard input or output, it is the call.
    if (fstat(STDERR_FILENO, &status) == 0 && S_ISSOCK(status.st_mode)) return DROP_IT;
    return HOLD_IT;
}

void WriteStandardError(const std::string& text) {
    switch (UseOfStandardError()) {
        case WRITE_IT:
            WriteAll(STDERR_FILENO, text);
            return;
        case HOLD_IT:
            diagnosis.held += text;
            return;
        case DROP_IT:
            return;
    }
}

// JOURNAL_STREAM holds "<device>:<inode>" of the stream systemd connected to the journal.
bool StandardErrorIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (stream == nullptr) return false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    char end = 0;
    if (std::sscanf(stream, "%llu:%llu%c", &device, &inode, &end) != 2) return false;
    struct stat status {};
    return fstat(STDERR_FILENO, &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

// Held lines that were meant for standard error, written as they would have been or dropped.
void ReleaseHeld() {
    std::string held;
    held.swap(diagnosis.held);
    if (!held.empty() && UseOfStandardError() == WRITE_IT) WriteAll(STDERR_FILENO, held);
}

// A program that ends before it knows its line writes what it held, as a program without a line
// would have written it at once. Defined after the state, so it runs before the state is gone.
struct ReleaseAtEnd {
    ~ReleaseAtEnd() {
        diagnosis.lineKnown = true;  // whatever line there was is closed by now
        diagnosis.lineRead = -1;
        diagnosis.lineWrite = -1;
        ReleaseHeld();
    }
};
ReleaseAtEnd releaseAtEnd;

// Lines are console text (CP437); the logs and a terminal want UTF-8.
std::string Utf8Line(const std::string& line) {
    return Utf8FromCp437(DiagnosisPrintable(line));
}

}  // namespace

void DiagnosisLineIs(int readFd, int writeFd) {
    diagnosis.lineKnown = true;
    diagnosis.lineRead = readFd;
    diagnosis.lineWrite = writeFd;
    ReleaseHeld();
}

void DiagnosisConsoleKnown() {
    diagnosis.consoleKnown = true;
}

void DiagnosisReport(const std::string& line) {
    const std::string utf8 = Utf8Line(line);
    const bool toStandardError = StandardErrorOpen();
    const bool logged = Record(utf8);
    if (toStandardError && !(logged && StandardErrorIsJournal())) WriteStandardError(utf8 + "\n");
}

void DiagnosisReportScreen(const std::vector<std::string>& lines) {
    const bool drawn = StandardErrorOpen() && isatty(STDERR_FILENO);
    std::string screen = "\x1b[H\x1b[2J\x1b[1;37m";  // cleared, bright white
    for (const std::string& line : lines) {
        const std::string utf8 = Utf8Line(line);
        screen += utf8 + "\r\n";
        if (line.empty()) continue;
        if (drawn) {
            Record(utf8);
        } else {
            DiagnosisReport(line);
        }
    }
    if (drawn) WriteStandardError(screen + "\x1b[0m");
}

std::string DiagnosisPrintable(std::string_view line) {
    std::string printable;
    printable.reserve(line.size());
    for (const char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            printable += '^';
            printable += static_cast<char>(byte ^ 0x40);
        } else {
            printable += c;
        }
    }
    return printable;
}

void DiagnosisSetProgram(const char* name) {
    if (diagnosis.logOpen) closelog();
    diagnosis.logOpen = false;
    diagnosis.program = name;
}

void DiagnosisSetNode(int node) {
    diagnosis.node = std::to_string(node);
}

void DiagnosisResetForTest(const char* systemLogSocket) {
    if (diagnosis.logOpen) closelog();
    diagnosis = DiagnosisState{};
    diagnosis.systemLogSocket = systemLogSocket;
}
