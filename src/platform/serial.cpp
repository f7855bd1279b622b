// The caller's line on file descriptors: standard input and output handed over by the host, a
// serial device, or descriptors given by a test. Both descriptors are non-blocking while open, so
// neither a full line nor a silent caller can hold the program past a hang-up.
//
// Output is gathered and written in as few writes as the line takes, when the program waits or
// ends, or once SEND_GATHER_LIMIT bytes are waiting. A lost carrier is a flag that reads, writes,
// poll results and signals set; the line itself is asked at most every CARRIER_ASK_INTERVAL.
#include "platform/serial.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/diagnosis.h"
#include "platform/line_decoder.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "platform/text_codec.h"

namespace {

// What SerialOpen found on one descriptor, to put back on close.
struct SavedLine {
    int fd = -1;              // the descriptor, or -1
    int statusFlags = -1;     // file-status flags (F_GETFL) as found; the host shares them
    bool isTerminal = false;  // settings below were read and must be restored
    termios settings{};       // terminal settings as found
};

constexpr size_t READ_BLOCK = 4096;
constexpr size_t READ_LIMIT_PER_CALL = 65536;   // a flooding caller cannot keep us reading forever
constexpr size_t BUFFER_LIMIT = 262144;         // unread bytes held at most; the rest waits in the kernel
constexpr size_t SEQUENCE_LIMIT = 256;          // keys without a character held at most; more are dropped
constexpr double CARRIER_ASK_INTERVAL = 0.010;  // the line is asked at most this often
constexpr int FULL_LINE_RECHECK_MS = 250;       // how often a blocked send looks at DCD again
// IAC WILL ECHO, IAC WILL SGA: the telnet client stops echoing and line editing, and sends each key.
constexpr std::string_view CHARACTER_MODE_REQUEST = "\xff\xfb\x01\xff\xfb\x03";

struct SerialState {
    SerialMode mode = SERIAL_NONE;              // which line is open
    int readFd = -1;                            // received characters come from here
    int writeFd = -1;                           // sent characters go here
    bool ownsDevice = false;                    // device mode: the descriptor is ours to close
    bool modemLines = false;                    // the device reports DCD through TIOCMGET
    bool carrierLost = false;                   // sticky: once gone, the caller is gone
    bool lossReported = false;                  // a wait has returned once for the loss
    double lastAsked = -1;                      // when the line itself was last asked about the carrier
    double askInterval = CARRIER_ASK_INTERVAL;  // seconds between two questions to the line
    int carrierMode = 2;                  // 2: a lost carrier hides input; 1: buffered input still readable
    LineDecoder decoder;                  // turns the line's bytes into keys
    bool utf8Output = false;              // what is sent goes out as UTF-8
    bool doubleIac = false;               // every 255 sent is doubled, as telnet wants
    std::string gathered;                 // sent, not yet written
    std::string received;                 // keys decoded from the line, not yet taken
    size_t receivedTaken = 0;             // bytes of `received` already handed out
    unsigned long long receivedBase = 0;  // key bytes decoded before received[0], since the open
    // Keys without a character (whole key sequences) not yet passed: for each, how many key bytes
    // had been decoded when it came.
    std::deque<unsigned long long> sequences;
    SavedLine savedRead;                       // the read descriptor as found
    SavedLine savedWrite;                      // the write descriptor as found (unused when it is readFd)
    double stallLimit = SERIAL_STALL_SECONDS;  // seconds a send may go without taking a byte
};

SerialState serial;

// Terminal calls from a background process group would stop us with SIGTTOU; blocked, they proceed.
struct TtouBlocked {
    sigset_t old;
    TtouBlocked() {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGTTOU);
        sigprocmask(SIG_BLOCK, &block, &old);
    }
    ~TtouBlocked() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};

void SetTerminal(int fd, const termios& settings) {
    TtouBlocked blocked;
    tcsetattr(fd, TCSANOW, &settings);
}

SavedLine SaveLine(int fd) {
    SavedLine saved;
    saved.fd = fd;
    saved.statusFlags = fcntl(fd, F_GETFL);
    saved.isTerminal = isatty(fd) && tcgetattr(fd, &saved.settings) == 0;
    return saved;
}

// Raw: no echo, no line editing, no signals from keys, no CR/LF translation. Speed and character
// format stay as found. HUPCL off, so closing never hangs the caller up.
termios RawSettings(termios settings, int flowControl) {
    settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    settings.c_oflag &= ~OPOST;
    settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~(HUPCL | CRTSCTS);
    if (flowControl == 1 || flowControl == 3) settings.c_iflag |= IXON | IXOFF;
    if (flowControl == 2 || flowControl == 3) settings.c_cflag |= CRTSCTS;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

void PrepareLine(const SavedLine& saved, int flowControl) {
    if (saved.isTerminal) SetTerminal(saved.fd, RawSettings(saved.settings, flowControl));
    if (saved.statusFlags >= 0) fcntl(saved.fd, F_SETFL, saved.statusFlags | O_NONBLOCK);
}

void RestoreLine(const SavedLine& saved, bool keepDtr) {
    if (saved.fd < 0) return;
    if (saved.isTerminal) {
        termios settings = saved.settings;
        if (keepDtr) settings.c_cflag &= ~HUPCL;
        SetTerminal(saved.fd, settings);
    }
    if (saved.statusFlags >= 0) fcntl(saved.fd, F_SETFL, saved.statusFlags);
}

// True for a TCP connection: the host handed the accepted call over as it is.
bool IsTcpSocket(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int type = 0;
    socklen_t typeLength = sizeof type;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0) return false;
    return (address.ss_family == AF_INET || address.ss_family == AF_INET6) && type == SOCK_STREAM;
}

// GRAVDEN_TELNET: unset, telnet commands are removed from input, and a TCP line gets every 255
// doubled and is asked once, before anything else is sent, for character mode (IAC WILL ECHO,
// IAC WILL SGA), so a telnet client sends each key as it is typed even when the host negotiated
// nothing; "0", the line is 8-bit clean; "1", commands removed and 255 doubled on any line, and
// nothing asked (the host negotiates). Any other value is taken as unset.
// GRAVDEN_CHARSET: unset or CP437, bytes as they are; UTF-8, the line carries UTF-8.
void TakeLineSettings(int writeFd) {
    const char* telnet = std::getenv("GRAVDEN_TELNET");
    const std::string telnetValue = telnet != nullptr ? telnet : "";
    const bool asUnset = telnetValue != "0" && telnetValue != "1";
    const bool tcp = IsTcpSocket(writeFd);
    serial.decoder.telnet = telnetValue != "0";
    serial.doubleIac = telnetValue == "1" || (asUnset && tcp);
    if (asUnset && tcp) serial.gathered.append(CHARACTER_MODE_REQUEST);
    const std::string telnetProblem = TelnetSettingProblem();
    if (!telnetProblem.empty()) DiagnosisReport(telnetProblem);
    const char* charset = std::getenv("GRAVDEN_CHARSET");
    if (charset != nullptr && (strcasecmp(charset, "UTF-8") == 0 || strcasecmp(charset, "UTF8") == 0)) {
        serial.decoder.utf8 = true;
        serial.utf8Output = true;
    }
    const std::string charsetProblem = CharsetSettingProblem();
    if (!charsetProblem.empty()) DiagnosisReport(charsetProblem);
}

// Takes over the two descriptors as the open line; settings are saved before either is changed,
// since both may be the same terminal.
void AttachLine(SerialMode mode, int readFd, int writeFd, int flowControl) {
    serial = SerialState{};
    serial.mode = mode;
    serial.readFd = readFd;
    serial.writeFd = writeFd;
    serial.savedRead = SaveLine(readFd);
    if (writeFd != readFd) serial.savedWrite = SaveLine(writeFd);
    PrepareLine(serial.savedRead, flowControl);
    PrepareLine(serial.savedWrite, flowControl);
    TakeLineSettings(writeFd);
}

bool Usable(int fd, bool forReading) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    int access = flags & O_ACCMODE;
    return access == O_RDWR || access == (forReading ? O_RDONLY : O_WRONLY);
}

// COM1-4 for port numbers 1-4 and the base addresses 3F8h, 2F8h, 3E8h, 2E8h; 0 for anything else.
int ComNumber(int port) {
    switch (port) {
        case 1:
        case 0x3F8:
            return 1;
        case 2:
        case 0x2F8:
            return 2;
        case 3:
        case 0x3E8:
            return 3;
        case 4:
        case 0x2E8:
            return 4;
        default:
            return 0;
    }
}

std::string ComDevice(int com) {
    std::string variable = "GRAVDEN_COM" + std::to_string(com);
    const char* named = std::getenv(variable.c_str());
    if (named != nullptr && *named != '\0') return named;
    return "/dev/ttyS" + std::to_string(com - 1);
}

void OpenDevice(int port, int flowControl) {
    int com = ComNumber(port);
    if (com == 0) {
        DiagnosisReport("SYSOP: no serial device for port " + std::to_string(port));
        return;
    }
    std::string device = ComDevice(com);
    // Non-blocking open: without CLOCAL a modem line would otherwise block until carrier.
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        DiagnosisReport("SYSOP: cannot open COM" + std::to_string(com) + " (" + device +
                        "): " + std::strerror(errno));
        return;
    }
    AttachLine(SERIAL_DEVICE, fd, fd, flowControl);
    serial.ownsDevice = true;
    int lines = 0;
    serial.modemLines = ioctl(fd, TIOCMGET, &lines) == 0;
}

// Driver mode: the line is standard input and output as the host left them. A descriptor the host
// left closed is no line, though the program has put /dev/null there.
bool HostLeftALine() {
    return Usable(STDIN_FILENO, true) && Usable(STDOUT_FILENO, false) &&
           !StandardDescriptorWasClosed(STDIN_FILENO) && !StandardDescriptorWasClosed(STDOUT_FILENO);
}

void OpenLine(int port, int& irqOrStatus, int flowControl, int useFossil) {
    if (serial.mode != SERIAL_NONE) SerialClose();
    serial = SerialState{};
    if (port < 1) return;  // no port; a port below 0 is no address either, and nothing closes it
    if (useFossil == 0) return OpenDevice(port, flowControl);
    if (!HostLeftALine()) {
        irqOrStatus = 0;  // anything but the signature: the host left no line
        return;
    }
    AttachLine(SERIAL_DRIVER, STDIN_FILENO, STDOUT_FILENO, flowControl);
    irqOrStatus = FOSSIL_SIGNATURE;
}

void MarkLost() {
    serial.carrierLost = true;
}

// The flag alone: what reads, writes, poll results and signals have shown. A termination signal
// counts as a lost carrier without marking the line itself gone, so what was gathered before it
// still reaches the line on the way out.
bool KnownLost() {
    return serial.carrierLost || TerminationRequested();
}

size_t Buffered() {
    return serial.received.size() - serial.receivedTaken;
}

// Where the next key byte to be handed out stands among all decoded since the open.
unsigned long long NextKeyAt() {
    return serial.receivedBase + serial.receivedTaken;
}

// The places of the key sequences the decoder just found, among all key bytes.
void TakeSequences() {
    for (size_t end : serial.decoder.sequenceEnds)
        if (serial.sequences.size() < SEQUENCE_LIMIT) serial.sequences.push_back(serial.receivedBase + end);
    serial.decoder.sequenceEnds.clear();
}

// Hands held key bytes on once the pause after them has passed.
void ExpireHeld() {
    if (!serial.decoder.held.empty()) LineDecodeExpire(serial.decoder, MonotonicSeconds(), serial.received);
}

// Reads what the line holds now, without waiting; end of file or a read error is a lost carrier.
void ReadPending() {
    if (serial.carrierLost) return;
    char block[READ_BLOCK];
    size_t total = 0;
    while (total < READ_LIMIT_PER_CALL && Buffered() < BUFFER_LIMIT) {
        ssize_t n = read(serial.readFd, block, sizeof block);
        if (n > 0) {
            if (serial.receivedTaken >= serial.received.size() / 2) {  // drop what was taken
                serial.received.erase(0, serial.receivedTaken);
                serial.receivedBase += serial.receivedTaken;
                serial.receivedTaken = 0;
            }
            LineDecode(serial.decoder, {block, static_cast<size_t>(n)}, MonotonicSeconds(), serial.received);
            TakeSequences();
            total += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        MarkLost();  // 0: end of file; EIO: hung up; anything else: the line is unusable
        return;
    }
}

// Asks the line once without waiting: DCD, a hang-up seen by poll, pending input.
void AskLine() {
    serial.lastAsked = MonotonicSeconds();
    if (serial.modemLines) {
        int lines = 0;
        if (ioctl(serial.readFd, TIOCMGET, &lines) == 0 && !(lines & TIOCM_CAR)) return MarkLost();
    }
    pollfd fds[2] = {{serial.readFd, POLLIN, 0}, {serial.writeFd, 0, 0}};
    nfds_t count = serial.writeFd == serial.readFd ? 1 : 2;
    if (poll(fds, count, 0) <= 0) return;
    if (fds[0].revents & POLLIN) ReadPending();
    // A hang-up with data still waiting: the data was taken above, the line is gone all the same.
    for (nfds_t i = 0; i < count; ++i)
        if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) MarkLost();
}

// True when the line itself is gone, after asking it if it was last asked askInterval ago or longer.
bool LineGone() {
    if (serial.carrierLost) return true;
    if (serial.lastAsked < 0 || MonotonicSeconds() - serial.lastAsked >= serial.askInterval) AskLine();
    return serial.carrierLost;
}

// The lost flag, signals included, after asking the line when that is due.
bool CarrierGone() {
    return TerminationRequested() || LineGone();
}

// Waits until the line takes more output, the peer hangs up or a signal arrives. Input that comes
// meanwhile is taken, so a peer that waits for us to read before it reads cannot deadlock us; once
// the buffer is full the input is left in the kernel and not polled, or poll would return at once
// for it again and again.
void WaitForRoom() {
    const int inputFd = Buffered() < BUFFER_LIMIT ? serial.readFd : -1;  // poll skips -1
    pollfd fds[3] = {{serial.writeFd, POLLOUT, 0}, {inputFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    nfds_t count = SignalWakeFd() >= 0 ? 3 : 2;
    if (poll(fds, count, FULL_LINE_RECHECK_MS) <= 0) return;
    if (fds[1].revents & POLLIN) ReadPending();
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) MarkLost();
}

// The text as the line carries it, appended to the gathered output.
void Gather(std::string_view text) {
    const std::string converted = serial.utf8Output ? Utf8FromCp437(text) : std::string();
    const std::string_view out = serial.utf8Output ? std::string_view(converted) : text;
    if (!serial.doubleIac) {
        serial.gathered.append(out);
        return;
    }
    for (char c : out) {
        serial.gathered += c;
        if (c == '\xff') serial.gathered += c;
    }
}

// Writes the gathered output. A line that is full is waited for, except once a termination signal
// has come: then what the line takes at once is written and the rest dropped, so a stuck caller
// cannot hold the way out.
void WriteGathered() {
    const std::string& text = serial.gathered;
    size_t done = 0;
    double lastProgress = MonotonicSeconds();
    while (done < text.size()) {
        if (LineGone()) break;
        ssize_t n = write(serial.writeFd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            lastProgress = MonotonicSeconds();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (TerminationRequested()) break;
            if (MonotonicSeconds() - lastProgress >= serial.stallLimit) {
                DiagnosisReport("The caller's line took nothing for " +
                                std::to_string(static_cast<int>(serial.stallLimit)) +
                                " seconds; the caller is taken as gone.");
                MarkLost();
                break;
            }
            WaitForRoom();
            continue;
        }
        MarkLost();  // EPIPE, EIO, a reset connection: the caller is gone
    }
    serial.gathered.clear();
}

// Whatever way the program ends, output it gathered reaches the line first. Defined after the
// state, so it runs before the state is gone.
struct FlushAtEnd {
    ~FlushAtEnd() { SerialFlush(); }
};
FlushAtEnd flushAtEnd;

}  // namespace

void SerialOpen(int port, int& irqOrStatus, int /*dataBits*/, int /*parity*/, int /*stopBits*/, long /*baud*/,
                int flowControl, int useFossil) {
    OpenLine(port, irqOrStatus, flowControl, useFossil);
    if (serial.mode == SERIAL_NONE) return DiagnosisLineIs(-1, -1);
    DiagnosisLineIs(serial.readFd, serial.writeFd);
}

void SerialSendString(std::string_view text) {
    if (serial.mode == SERIAL_NONE || KnownLost()) return;
    Gather(text);
    if (serial.gathered.size() >= SEND_GATHER_LIMIT) SerialFlush();
}

void SerialFlush() {
    if (serial.mode == SERIAL_NONE || serial.gathered.empty()) return;
    WriteGathered();
}

void SerialFlushWithoutWaiting() {
    if (serial.mode == SERIAL_NONE || serial.carrierLost) return;
    const char* bytes = serial.gathered.data();
    size_t left = serial.gathered.size();
    while (left > 0) {
        const ssize_t n = write(serial.writeFd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    serial.gathered.clear();
}

int SerialCarrierLost() {
    if (serial.mode == SERIAL_NONE) return 0;
    return CarrierGone() ? 1 : 0;
}

int SerialCarrierFlag() {
    if (serial.mode == SERIAL_NONE) return 0;
    return KnownLost() ? 1 : 0;
}

int SerialCharReady() {
    if (serial.mode == SERIAL_NONE) return 0;
    ExpireHeld();
    if (Buffered() == 0) ReadPending();
    if (KnownLost() && serial.carrierMode != 1) return 0;
    return Buffered() > 0 ? 1 : 0;
}

int SerialReadChar() {
    if (serial.mode == SERIAL_NONE) return 0;
    if (Buffered() == 0) SerialCharReady();
    if (Buffered() == 0) return 0;
    return static_cast<unsigned char>(serial.received[serial.receivedTaken++]);
}

// Held key bytes are not yet received characters: the decoder keeps its place, so the rest of a
// sequence that arrives later is still recognised.
void SerialPurgeInput() {
    if (serial.mode == SERIAL_NONE) return;
    if (serial.savedRead.isTerminal) {
        TtouBlocked blocked;
        tcflush(serial.readFd, TCIFLUSH);
    }
    ReadPending();
    serial.receivedBase += serial.received.size();
    serial.received.clear();
    serial.receivedTaken = 0;
    serial.sequences.clear();
}

int SerialKeySequenceReady() {
    if (serial.mode == SERIAL_NONE) return 0;
    SerialCharReady();  // held bytes expired and what the line holds read, as for a byte
    if (KnownLost() && serial.carrierMode != 1) return 0;
    while (!serial.sequences.empty() && serial.sequences.front() < NextKeyAt())
        serial.sequences.pop_front();  // came before a byte already read: passed over
    return !serial.sequences.empty() && serial.sequences.front() == NextKeyAt() ? 1 : 0;
}

void SerialTakeKeySequence() {
    if (SerialKeySequenceReady() == 1) serial.sequences.pop_front();
}

void SerialSetCarrierMode(int mode) {
    serial.carrierMode = mode;
}

void SerialClose() {
    if (serial.mode == SERIAL_NONE) return;
    SerialFlush();
    bool device = serial.ownsDevice;
    RestoreLine(serial.savedWrite, device);
    RestoreLine(serial.savedRead, device);
    if (device) close(serial.readFd);
    serial = SerialState{};
}

SerialMode SerialModeInUse() {
    return serial.mode;
}

// -1 once the carrier is lost, so a wait does not wake again and again on a dead line.
int SerialInputFd() {
    if (serial.mode == SERIAL_NONE || serial.carrierLost) return -1;
    return serial.readFd;
}

void SerialPolled(short revents) {
    if (serial.mode == SERIAL_NONE || serial.carrierLost) return;
    if (revents & POLLIN) ReadPending();
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) MarkLost();
}

bool SerialLossUnreported() {
    if (serial.mode == SERIAL_NONE || !KnownLost() || serial.lossReported) return false;
    serial.lossReported = true;
    return true;
}

double SerialSecondsUntilHeldKey() {
    if (serial.mode == SERIAL_NONE) return -1;
    return LineHeldSeconds(serial.decoder, MonotonicSeconds());
}

void SerialAttachForTest(int readFd, int writeFd) {
    if (serial.mode != SERIAL_NONE) SerialClose();
    AttachLine(SERIAL_DRIVER, readFd, writeFd, 0);
    serial.askInterval = 0;
}

void SerialSetAskIntervalForTest(double seconds) {
    serial.askInterval = seconds;
}

void SerialResetForTest() {
    SerialClose();
    serial = SerialState{};
}

void SerialSetStallLimitForTest(double seconds) {
    serial.stallLimit = seconds;
}

std::string TelnetSettingProblem() {
    const char* telnet = std::getenv("GRAVDEN_TELNET");
    if (telnet == nullptr || std::strcmp(telnet, "0") == 0 || std::strcmp(telnet, "1") == 0) return "";
    return std::string("GRAVDEN_TELNET=\"") + telnet + "\" is neither 0 nor 1; the line is taken as telnet.";
}

std::string CharsetSettingProblem() {
    const char* charset = std::getenv("GRAVDEN_CHARSET");
    if (charset == nullptr || strcasecmp(charset, "CP437") == 0 || strcasecmp(charset, "UTF-8") == 0 ||
        strcasecmp(charset, "UTF8") == 0)
        return "";
    return std::string("GRAVDEN_CHARSET=\"") + charset +
           "\" is neither UTF-8 nor CP437; the caller's line carries CP437.";
}

std::string SerialDeviceOfPort(int port) {
    const int com = ComNumber(port);
    return com == 0 ? "" : ComDevice(com);
}
