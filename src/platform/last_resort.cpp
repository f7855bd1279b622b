#include "platform/last_resort.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/standard_descriptors.h"
#include "platform/watch_point.h"

const char LAST_RESORT_TEXT[] = "Sysop: Fatal Error encountered! The error handlers failed; ending at once.";

namespace {

constexpr int LOG_PRIORITY = 10;  // facility user (8), level critical (2)
constexpr size_t LINE_CAPACITY = 512;
constexpr size_t REASON_CAPACITY = 320;
// Leaves the alternate screen, resets the colours and shows the cursor: what the view's end does
// on every terminal the view runs on.
constexpr char VIEW_END[] = "\x1b[0m\x1b[?25h\x1b[?1049l\r\n";

struct KeptTerminal {
    int fd = -1;
    struct termios modes {};
};

struct LastResortState {
    const char* program = "gravden";                // first word of the line
    KeptTerminal terminals[LAST_RESORT_TERMINALS];  // modes to put back
    int viewFd = -1;                                // where the full-screen view runs
    bool lineOnStandardStreams = false;             // driver mode: 0 and 1 are the caller's line
    char reason[REASON_CAPACITY] = {};              // the first fault, printable, or empty
    const char* systemLog = "/dev/log";             // the system log's socket
    bool journalNamed = false;                      // JOURNAL_STREAM named a stream at the start
    unsigned long long journalDevice = 0;           // that stream's device
    unsigned long long journalInode = 0;            // and inode
};

LastResortState lastResort;

// Appends the text to the fixed buffer, cutting it at the capacity.
void Append(char* line, size_t& length, const char* text) {
    for (; *text && length < LINE_CAPACITY - 1; ++text)
        line[length++] = *text;
}

void WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t done = write(fd, bytes, length);
        if (done <= 0) return;
        bytes += done;
        length -= static_cast<size_t>(done);
    }
}

// One datagram to the system log's socket; false where there is none or it did not take it.
bool SendToSystemLog(const char* line, size_t length) {
    char datagram[LINE_CAPACITY + 8];
    size_t used = 0;
    datagram[used++] = '<';
    datagram[used++] = static_cast<char>('0' + LOG_PRIORITY / 10);
    datagram[used++] = static_cast<char>('0' + LOG_PRIORITY % 10);
    datagram[used++] = '>';
    std::memcpy(datagram + used, line, length);
    used += length;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const size_t pathLength = std::strlen(lastResort.systemLog);
    if (pathLength >= sizeof address.sun_path) {
        close(fd);
        return false;
    }
    std::memcpy(address.sun_path, lastResort.systemLog, pathLength + 1);
    const ssize_t sent = sendto(fd, datagram, used, MSG_NOSIGNAL,
                                reinterpret_cast<const struct sockaddr*>(&address), sizeof address);
    close(fd);
    return sent == static_cast<ssize_t>(used);
}

// A decimal number ending at `end`'s character; false when there is none or it overflows.
bool ParseDecimal(const char*& text, char end, unsigned long long& number) {
    number = 0;
    const char* start = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned long long digit = static_cast<unsigned long long>(*text - '0');
        if (number > (~0ULL - digit) / 10) return false;
        number = number * 10 + digit;
    }
    return text != start && *text == end;
}

// Notes JOURNAL_STREAM's "<device>:<inode>", when it holds one.
void NoteJournalStream() {
    lastResort.journalNamed = false;
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (stream == nullptr) return;
    if (!ParseDecimal(stream, ':', lastResort.journalDevice)) return;
    ++stream;
    lastResort.journalNamed = ParseDecimal(stream, '\0', lastResort.journalInode);
}

bool StandardErrorIsJournal() {
    if (!lastResort.journalNamed) return false;
    struct stat status {};
    return fstat(STDERR_FILENO, &status) == 0 && status.st_dev == lastResort.journalDevice &&
           status.st_ino == lastResort.journalInode;
}

bool StandardErrorIsTheLine() {
    if (!lastResort.lineOnStandardStreams) return false;
    return SameOpenFile(STDERR_FILENO, STDIN_FILENO) || SameOpenFile(STDERR_FILENO, STDOUT_FILENO);
}

void RestoreTerminals() {
    if (lastResort.viewFd >= 0) {
        WriteAll(lastResort.viewFd, VIEW_END, sizeof VIEW_END - 1);
        tcflush(lastResort.viewFd, TCIFLUSH);  // keys not read are not the sysop's shell's
    }
    for (const KeptTerminal& kept : lastResort.terminals)
        if (kept.fd >= 0) tcsetattr(kept.fd, TCSANOW, &kept.modes);
}

}  // namespace

void LastResortSetProgram(const char* name) {
    lastResort.program = name;
    NoteJournalStream();
}

void LastResortKeepTerminal(int fd) {
    struct termios modes {};
    if (fd < 0 || tcgetattr(fd, &modes) != 0) return;
    for (KeptTerminal& kept : lastResort.terminals) {
        if (kept.fd == fd) return;  // the first modes seen are the ones to go back to
        if (kept.fd < 0) {
            kept.fd = fd;
            kept.modes = modes;
            return;
        }
    }
}

void LastResortViewOn(int fd) {
    lastResort.viewFd = fd;
}

void LastResortLineOnStandardStreams(bool onThem) {
    lastResort.lineOnStandardStreams = onThem;
}

void LastResortKeepReason(const char* reason) {
    char kept[REASON_CAPACITY];
    size_t length = 0;
    for (; *reason != '\0' && length + 2 < REASON_CAPACITY; ++reason) {
        const unsigned char byte = static_cast<unsigned char>(*reason);
        if (byte < 32 || byte == 127) {
            kept[length++] = '^';
            kept[length++] = static_cast<char>(byte ^ 0x40);
        } else {
            kept[length++] = byte > 126 ? '?' : static_cast<char>(byte);
        }
    }
    kept[length] = '\0';
    std::memcpy(lastResort.reason, kept, sizeof kept);
}

// "<program>: <text>", cut at the capacity less one, so a line end fits after it.
size_t ProgramLine(char* line, const char* text, const char* more = "") {
    size_t length = 0;
    Append(line, length, lastResort.program);
    Append(line, length, ": ");
    Append(line, length, text);
    Append(line, length, more);
    return length;
}

void LastResort() {
    char line[LINE_CAPACITY];
    size_t length = ProgramLine(line, LAST_RESORT_TEXT);
    char first[LINE_CAPACITY];
    size_t firstLength = 0;
    if (lastResort.reason[0] != '\0') firstLength = ProgramLine(first, "First fault: ", lastResort.reason);
    const bool lineLogged = SendToSystemLog(line, length);
    const bool firstLogged = firstLength > 0 && SendToSystemLog(first, firstLength);
    RestoreTerminals();
    WatchPointRemoveSocketFile();
    line[length++] = '\n';
    if (firstLength > 0) first[firstLength++] = '\n';
    if (!StandardErrorIsTheLine()) {
        const bool journal = StandardErrorIsJournal();
        if (!(lineLogged && journal)) WriteAll(STDERR_FILENO, line, length);
        if (firstLength > 0 && !(firstLogged && journal)) WriteAll(STDERR_FILENO, first, firstLength);
    }
    _exit(0);
}

void LastResortResetForTest(const char* systemLog) {
    lastResort = LastResortState{};
    lastResort.systemLog = systemLog;
}
