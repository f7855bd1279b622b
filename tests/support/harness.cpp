// The end-to-end harness: process start-up, pseudo-terminals and the pump.
#include "support/harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "support/screen.h"

// Runs a program as a child process on a caller's line, a console terminal or both, and lets a
// test type to it and look at what it shows. StartProgram opens what the mode needs and forks; the
// child goes on in ExecChild while the parent keeps its ends in a Session. Nothing is read in the
// background: output reaches the screens and stderrText through PumpOnce, which also notices the
// program's end, so the waiting functions are loops around it. The Session owns processes and
// descriptors, with -1 for none, and its destructor kills and closes what is left.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The cast is needed because a duration in fractional seconds doesn't convert to the clock's whole
// ticks by itself.
Clock::time_point Deadline(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Setting the variable to -1 makes a second call do nothing. Otherwise it could close an unrelated
// descriptor that had been given the same number since.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The present flags are read first so that the others survive. The setting belongs to the open
// file, so duplicates of the descriptor share it.
void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void SetWindowSize(int fd, int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(fd, TIOCSWINSZ, &size);
}

// A pseudo-terminal pair; the master is non-blocking and closed on exec.
struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string slavePath;
};

// The size is set before any program runs on the terminal, so the first query already gets it.
// Non-blocking mode goes on the master alone, and the program's side stays an ordinary blocking
// terminal.
bool OpenPty(PtyPair& pty, int rows, int columns) {
    char name[256] = {};
    if (openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0) return false;
    pty.slavePath = name;
    SetWindowSize(pty.master, rows, columns);
    SetNonBlocking(pty.master);
    fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    return true;
}

// The caller's line as the harness and the program each hold it.
struct LineEnds {
    int harnessRead = -1;   // what the program sends
    int harnessWrite = -1;  // keys for the program; the same descriptor unless the line is pipes
    int childIn = -1;
    int childOut = -1;
    std::string slavePath;  // a pseudo-terminal's slave
};

void CloseChildEnds(LineEnds& line) {
    // Both names hold the same descriptor unless the line is pipes, and it must be closed just
    // once. The comparison has to come first, as closing childIn sets it to -1.
    if (line.childOut != line.childIn) CloseFd(line.childOut);
    CloseFd(line.childIn);
    line.childOut = -1;
}

// Opens the line of the given kind; the harness's ends are non-blocking and closed on exec.
bool OpenLine(LineEnds& line, DriverLine kind) {
    if (kind == LINE_PTY) {
        PtyPair pty;
        if (!OpenPty(pty, 24, 80)) return false;
        // The terminal works in both directions, so each side has one descriptor under two names.
        line = LineEnds{pty.master, pty.master, pty.slave, pty.slave, pty.slavePath};
        return true;
    }
    if (kind == LINE_SOCKET) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
        line = LineEnds{ends[0], ends[0], ends[1], ends[1], ""};
    } else {
        // A pipe carries bytes one way, so the line takes two: keys from the harness to the
        // program, output back. Index 0 is the reading end and index 1 the writing end. If the
        // second pipe fails, the first is closed again here, as no LineEnds holds it yet.
        int keys[2];
        int output[2];
        if (pipe2(keys, O_CLOEXEC) != 0) return false;
        if (pipe2(output, O_CLOEXEC) != 0) {
            close(keys[0]);
            close(keys[1]);
            return false;
        }
        line = LineEnds{output[0], keys[1], keys[0], output[1], ""};
    }
    // The child's ends are left blocking. For a socket both calls reach the same descriptor, which
    // changes nothing.
    SetNonBlocking(line.harnessRead);
    SetNonBlocking(line.harnessWrite);
    return true;
}

// A listener on 127.0.0.1 at a port the system picks; -1 when there is none.
int ListenOnLoopback(int& port) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    // The address starts zeroed, so bind sees port 0 and the system picks a free one. getsockname
    // then reads the choice back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// The telnet client on the pseudo-terminal's slave, calling the port.
pid_t StartTelnetClient(int slave, int port) {
    // The parent returns here with the child's id, or with -1 when fork fails; what follows runs
    // in the child.
    pid_t pid = fork();
    if (pid != 0) return pid;
    // A process can take a controlling terminal only as the leader of a session that has none, so
    // this has to come before the ioctl.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(slave, fd);
    // Drops whatever else was inherited from the test process, including the original slave
    // descriptor, whose copies are now 0 to 2.
    close_range(3, ~0U, 0);
    const std::string portText = std::to_string(port);
    // Returns only on failure. The child then ends with 127, no call arrives, and AcceptCall gives
    // up after its wait.
    execlp("telnet", "telnet", "127.0.0.1", portText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Accepts the client's call within a few seconds and, when asked to, asks it for character mode.
int AcceptCall(int listener, bool asksCharacterMode) {
    pollfd waiting{listener, POLLIN, 0};
    // Covers both the timeout of 10 seconds and an error. Without the wait, accept4 would block
    // forever if the client never called.
    if (poll(&waiting, 1, 10000) <= 0) return -1;
    int call = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const char characterMode[] = "\xff\xfb\x01\xff\xfb\x03";  // IAC WILL ECHO, IAC WILL SGA
    // Six bytes are sent, not sizeof, which would add the string's closing zero. If they don't all
    // go out, CloseFd sets call to -1, and that is what the caller gets.
    if (call >= 0 && asksCharacterMode && write(call, characterMode, 6) != 6) CloseFd(call);
    return call;
}

// The listener has to exist before the client starts, since the client needs its port. The harness
// keeps the master of the terminal telnet runs on and the program gets the accepted socket, so
// keys and output pass through a real client. The client's id goes into the caller's variable at
// once, so the Session can kill it even when this returns false.
bool OpenTelnetLine(LineEnds& line, pid_t& client, bool asksCharacterMode) {
    int port = 0;
    int listener = ListenOnLoopback(port);
    if (listener < 0) return false;
    PtyPair pty;
    if (!OpenPty(pty, 24, 80)) {
        close(listener);
        return false;
    }
    client = StartTelnetClient(pty.slave, port);
    // With the harness's copy closed, the master reports the end of the terminal once the client
    // is gone.
    CloseFd(pty.slave);
    int call = client > 0 ? AcceptCall(listener, asksCharacterMode) : -1;
    close(listener);
    if (call < 0) {
        CloseFd(pty.master);
        return false;
    }
    line = LineEnds{pty.master, pty.master, call, call, ""};
    return true;
}

// The line in driver mode is handed over raw, as a BBS host hands its door the caller's line.
void MakeRaw(int fd) {
    termios modes{};
    // A descriptor that isn't a terminal is left as it is.
    if (tcgetattr(fd, &modes) != 0) return;
    cfmakeraw(&modes);
    tcsetattr(fd, TCSANOW, &modes);
}

// The child's environment: the harness's base entries, then the extra ones (a later entry with the
// same name replaces an earlier one).
std::vector<std::string> ChildEnvironment(const RunOptions& options, const std::string& comPath) {
    std::vector<std::string> entries;
    // The name is compared with its equals sign, so "HOME=" doesn't match an entry for "HOMEDIR=".
    // A match is replaced in place, which leaves one entry per name.
    auto put = [&entries](const std::string& entry) {
        std::string name = entry.substr(0, entry.find('=') + 1);
        for (auto& existing : entries) {
            if (existing.compare(0, name.size(), name) == 0) {
                existing = entry;
                return;
            }
        }
        entries.push_back(entry);
    };
    // The test's own environment is not passed on as a whole; apart from the variables read here,
    // the child gets fixed values. The scenario's entries come last, so they win over all of
    // these.
    const char* path = getenv("PATH");
    put(std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"));
    const char* home = getenv("HOME");
    put(std::string("HOME=") + (home ? home : "/tmp"));
    put("TERM=xterm-256color");
    put("LANG=C.UTF-8");
    // A sanitized build of the binaries reads its settings from these.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = getenv(name)) put(std::string(name) + "=" + value);
    }
    if (!comPath.empty()) put("GRAVDEN_COM1=" + comPath);
    for (const auto& entry : options.environment) {
        // An entry with an equals sign sets a variable, and one without removes it: "HOME" takes
        // out the "HOME=..." put in above.
        if (entry.find('=') != std::string::npos) {
            put(entry);
            continue;
        }
        std::erase_if(entries, [&entry](const std::string& e) {
            return e.compare(0, entry.size() + 1, entry + "=") == 0;
        });
    }
    return entries;
}

// The pointers lead into the strings of words, so the vector must outlive them and stay unchanged
// until exec. The closing null is what exec needs to find the end.
std::vector<char*> CStrings(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void ExecChild(const RunOptions& options, const std::string& directory, int stdinFd,
                            int stdoutFd, bool controlling, int stderrWrite,
                            std::vector<std::string> environment) {
    setsid();
    if (controlling) ioctl(stdinFd, TIOCSCTTY, 0);
    dup2(stdinFd, STDIN_FILENO);
    dup2(stdoutFd, STDOUT_FILENO);
    dup2(stderrWrite, STDERR_FILENO);
    close_range(3, ~0U, 0);  // the program gets its three standard descriptors and nothing else
    signal(SIGPIPE, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGINT, SIG_DFL);  // as a host starts a door, whatever the test run ignores
    signal(SIGXFSZ, SIG_DFL);
    if (options.fileSizeLimit >= 0) {
        const rlim_t bytes = static_cast<rlim_t>(options.fileSizeLimit);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(directory.c_str()) != 0) {
        dprintf(STDERR_FILENO, "harness: chdir %s: %s\n", directory.c_str(), strerror(errno));
        _exit(127);
    }
    std::vector<std::string> words = options.commandPrefix;
    words.push_back(options.program);
    for (const auto& argument : options.arguments)
        words.push_back(argument);
    std::vector<char*> argv = CStrings(words);
    std::vector<char*> envp = CStrings(environment);
    environ = envp.data();
    execvp(argv[0], argv.data());
    dprintf(STDERR_FILENO, "harness: exec %s: %s\n", argv[0], strerror(errno));
    _exit(127);
}

// Reads what one descriptor has; closes it at end of file or EIO (the other side is gone).
// Returns true when something was read.
bool Drain(int& fd, std::string& into) {
    bool got = false;
    char buffer[4096];
    // Reads on until nothing is waiting, which needs a non-blocking descriptor; on a blocking one
    // the last read would hang. A closed descriptor is set to -1, which ends the loop and keeps
    // later polls from watching it.
    while (fd >= 0) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            got = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        CloseFd(fd);  // 0 or EIO: nothing more can come
    }
    return got;
}

// Drains a terminal's descriptor into its screen; true when something came.
bool DrainInto(int& fd, Screen& screen) {
    std::string bytes;
    bool got = Drain(fd, bytes);
    if (!bytes.empty()) ScreenFeed(screen, bytes);
    return got;
}

// libfaketime keeps a semaphore and a shared memory segment named after the first process it ran in
// and removes them when that process exits normally; a program that is killed, or ends through
// _exit, leaves them in /dev/shm. They go here, while the ended program is not yet reaped, so its
// pid (and so the names) cannot be another process's yet.
void ForgetFakeClock(pid_t endedButNotReaped) {
    const std::string id = std::to_string(endedButNotReaped);
    unlink(("/dev/shm/sem.faketime_sem_" + id).c_str());
    unlink(("/dev/shm/faketime_shm_" + id).c_str());
}

// Waits for the process's end (with WNOHANG: only looks), removes what libfaketime left of it and
// reaps it, with its resource use when asked; true when it was reaped.
bool ReapProcess(pid_t pid, int options, int& status, rusage* usage = nullptr) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | options) != 0 || info.si_pid != pid)
        return false;
    ForgetFakeClock(pid);
    return wait4(pid, &status, 0, usage) == pid;
}

void Reap(Session& run) {
    if (run.ended || run.pid <= 0) return;
    int status = 0;
    rusage usage{};
    if (ReapProcess(run.pid, WNOHANG, status, &usage)) {
        run.ended = true;
        run.waitStatus = status;
        run.peakKilobytes = usage.ru_maxrss;
        run.endedAt = Clock::now();
    }
}

// One poll over the open descriptors (and the program's end) for up to `seconds`; reads what came.
bool PumpOnce(Session& run, double seconds) {
    pollfd fds[4];
    int count = 0;
    // The process descriptor becomes readable when the program ends, so poll wakes for that as
    // well as for output. It is left out after the end, as it would stay readable and wake each
    // poll at once.
    for (int fd : {run.lineFd, run.consoleFd, run.stderrFd, run.ended ? -1 : run.exitFd}) {
        if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    // The extra millisecond makes up for the cut-off fraction: 0.0004 s would otherwise become 0,
    // and callers would spin until their deadline. After the program's end there is nothing to
    // wait for.
    int timeout = seconds <= 0 || run.ended ? 0 : static_cast<int>(seconds * 1000) + 1;
    // Without a process descriptor the end is noticed by looking every 20 ms.
    if (run.exitFd < 0) timeout = std::min(timeout, 20);
    // With no descriptor left to watch, sleeping keeps the callers' loops from running hot.
    if (count > 0) {
        poll(fds, static_cast<nfds_t>(count), timeout);
    } else if (timeout > 0) {
        usleep(static_cast<useconds_t>(timeout) * 1000);
    }
    // Reaped first: once the program is gone, everything it wrote is in the buffers drained below.
    Reap(run);
    bool got = false;
    if (run.lineFd >= 0) got |= DrainInto(run.lineFd, run.caller);
    if (run.consoleFd >= 0) got |= DrainInto(run.consoleFd, run.console);
    if (run.stderrFd >= 0) got |= Drain(run.stderrFd, run.stderrText);
    // The end counts as news too, so that Pump returns on it even when no bytes came.
    return got || run.ended;
}

// " (program ended, status 0)" and the like, for failure messages.
std::string EndNote(const Session& run) {
    if (!run.ended) return "";
    if (WIFEXITED(run.waitStatus))
        return " (program ended, status " + std::to_string(WEXITSTATUS(run.waitStatus)) + ")";
    if (WIFSIGNALED(run.waitStatus))
        return " (program killed by signal " + std::to_string(WTERMSIG(run.waitStatus)) + ")";
    return " (program ended)";
}

// A full line is waited on in steps of 100 ms and then tried again, so a partial write loses
// nothing. Another error, such as a closed far end, drops the rest without a report.
void WriteAll(int fd, std::string_view bytes) {
    while (fd >= 0 && !bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            return;
        }
    }
}

void KillAndReap(Session& run) {
    if (run.pid > 0 && !run.ended) {
        kill(run.pid, SIGKILL);
        int status = 0;
        ReapProcess(run.pid, 0, status);
        run.ended = true;
        run.waitStatus = status;
    }
    if (run.clientPid > 0) {
        kill(run.clientPid, SIGKILL);
        int status = 0;
        ReapProcess(run.clientPid, 0, status);
        run.clientPid = -1;
    }
    CloseFd(run.lineFd);
    CloseFd(run.lineInputFd);
    CloseFd(run.lineSlaveFd);
    CloseFd(run.consoleFd);
    CloseFd(run.stderrFd);
    CloseFd(run.exitFd);
}

}  // namespace

// The assignment first runs KillAndReap on this object, so the members' defaults have to mean no
// process and no open descriptor.
Session::Session(Session&& other) noexcept {
    *this = std::move(other);
}

Session& Session::operator=(Session&& other) noexcept {
    if (this == &other) return *this;
    KillAndReap(*this);
    pid = std::exchange(other.pid, -1);
    clientPid = std::exchange(other.clientPid, -1);
    mode = other.mode;
    directory = std::move(other.directory);
    linePath = std::move(other.linePath);
    lineFd = std::exchange(other.lineFd, -1);
    lineInputFd = std::exchange(other.lineInputFd, -1);
    lineSlaveFd = std::exchange(other.lineSlaveFd, -1);
    consoleFd = std::exchange(other.consoleFd, -1);
    stderrFd = std::exchange(other.stderrFd, -1);
    exitFd = std::exchange(other.exitFd, -1);
    caller = std::move(other.caller);
    console = std::move(other.console);
    stderrText = std::move(other.stderrText);
    ended = other.ended;
    waitStatus = other.waitStatus;
    peakKilobytes = other.peakKilobytes;
    started = other.started;
    endedAt = other.endedAt;
    return *this;
}

Session::~Session() {
    KillAndReap(*this);
}

RunOptions Options(std::vector<std::string> arguments, LineMode mode) {
    RunOptions options;
    options.arguments = std::move(arguments);
    options.mode = mode;
    return options;
}

Session StartProgram(const std::string& directory, const RunOptions& options) {
    Session run;
    run.mode = options.mode;
    run.directory = directory;
    run.caller = MakeScreen(24, 80, !options.callerUtf8);
    run.console = MakeScreen(options.consoleRows, options.consoleColumns, false);

    // Typing into a line the program has already closed must fail, not end the test run.
    signal(SIGPIPE, SIG_IGN);
    LineEnds line;
    PtyPair console;
    DriverLine kind = options.mode == DRIVER_MODE ? options.driverLine : LINE_PTY;
    if (kind == LINE_TELNET && options.mode == DRIVER_MODE) {
        if (!OpenTelnetLine(line, run.clientPid, options.harnessAsksCharacterMode)) {
            ADD_FAILURE() << "no telnet call over 127.0.0.1: " << strerror(errno);
            return run;
        }
    } else if (options.mode != LOCAL_MODE && !OpenLine(line, kind)) {
        ADD_FAILURE() << "cannot open the line: " << strerror(errno);
        return run;
    }
    if (options.mode != DRIVER_MODE && !OpenPty(console, options.consoleRows, options.consoleColumns)) {
        ADD_FAILURE() << "openpty for the console: " << strerror(errno);
        return run;
    }
    if (options.mode == DRIVER_MODE && kind == LINE_PTY) MakeRaw(line.childIn);
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << strerror(errno);
        return run;
    }
    std::string comPath = options.mode == DEVICE_MODE ? line.slavePath : "";
    std::vector<std::string> environment = ChildEnvironment(options, comPath);

    run.started = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (options.mode == DRIVER_MODE) {
            bool controlling = kind == LINE_PTY && options.lineIsControllingTerminal;
            const int stderrWrite = options.standardErrorOnLine ? line.childOut : errPipe[1];
            ExecChild(options, directory, line.childIn, line.childOut, controlling, stderrWrite,
                      std::move(environment));
        }
        const int stderrWrite = options.standardErrorOnConsole ? console.slave : errPipe[1];
        ExecChild(options, directory, console.slave, console.slave, true, stderrWrite,
                  std::move(environment));
    }
    close(errPipe[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << strerror(errno);
        close(errPipe[0]);
        CloseFd(line.harnessRead);
        if (line.harnessWrite != line.harnessRead) close(line.harnessWrite);
        CloseChildEnds(line);
        CloseFd(console.master);
        CloseFd(console.slave);
        return run;
    }
    run.pid = pid;
    run.exitFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    run.stderrFd = errPipe[0];
    SetNonBlocking(run.stderrFd);
    run.lineFd = line.harnessRead;
    if (line.harnessWrite != line.harnessRead) run.lineInputFd = line.harnessWrite;
    run.linePath = line.slavePath;
    run.consoleFd = console.master;
    CloseFd(console.slave);
    if (options.mode == DEVICE_MODE) {
        run.lineSlaveFd = line.childIn;  // a device node stays there whether or not it is open
    } else {
        CloseChildEnds(line);
    }
    run.caller.answerFd = -1;  // a caller's answers are typed by the scenario
    run.console.answerFd = run.consoleFd;
    return run;
}

// Returns at the first output or at the program's end, so the text a test waits for may not be
// complete yet. PumpOnce runs before the time is checked, so 0 seconds still reads what is there.
void Pump(Session& run, double seconds) {
    Clock::time_point until = Deadline(seconds);
    for (;;) {
        double left = SecondsBetween(Clock::now(), until);
        if (PumpOnce(run, left) || left <= 0 || run.ended) return;
    }
}

// Unlike Pump, doesn't stop at the first output. The last call picks up what came right at the
// deadline, and gives 0 seconds one read.
void PumpFor(Session& run, double seconds) {
    Clock::time_point until = Deadline(seconds);
    for (double left = seconds; left > 0; left = SecondsBetween(Clock::now(), until))
        PumpOnce(run, left);
    PumpOnce(run, 0);
}

::testing::AssertionResult StaysAt(Session& run, size_t bytesSoFar) {
    PumpFor(run, 0.3);
    if (CallerBytes(run).size() == bytesSoFar) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "more came: " << Printable(CallerBytes(run).substr(bytesSoFar)) << "\n"
           << DescribeScreen(run.caller);
}

bool WaitForGrowth(const std::string& path, size_t size, double seconds) {
    const Clock::time_point until = Deadline(seconds);
    while (Clock::now() < until) {
        std::error_code error;
        if (std::filesystem::file_size(path, error) > size && !error) return true;
        usleep(10000);
    }
    return false;
}

// The first pump doesn't wait, so a condition that already holds returns at once. The condition is
// tested before the program's end, so that text written just before exiting still counts.
bool WaitUntil(Session& run, const std::function<bool()>& condition, double seconds) {
    Clock::time_point until = Deadline(seconds);
    PumpOnce(run, 0);
    for (;;) {
        if (condition()) return true;
        // Once the program has ended, what it wrote is all in the buffers and was read by the last
        // pump, so nothing can change any more.
        if (run.ended) return false;
        double left = SecondsBetween(Clock::now(), until);
        if (left <= 0) return false;
        PumpOnce(run, left);
    }
}

::testing::AssertionResult WaitForText(Session& run, Side side, std::string_view text, double seconds) {
    // A reference into run, so the condition sees each change that PumpOnce makes while waiting.
    const Screen& screen = ScreenOf(run, side);
    if (WaitUntil(
            run, [&] { return ScreenHolds(screen, text); }, seconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\" not on the " << (side == CALLER ? "caller" : "console")
           << "'s screen after " << seconds << " s" << EndNote(run) << ":\n"
           << DescribeScreen(screen) << "standard error: " << run.stderrText;
}

::testing::AssertionResult WaitForBytes(Session& run, Side side, std::string_view bytes, double seconds) {
    const Screen& screen = ScreenOf(run, side);
    // Searches the received bytes and not the drawn screen, so colour and cursor sequences can be
    // matched too.
    auto holds = [&] { return screen.raw.find(bytes) != std::string::npos; };
    if (WaitUntil(run, holds, seconds)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "bytes " << Printable(bytes) << " not received by the "
           << (side == CALLER ? "caller" : "console") << " after " << seconds << " s" << EndNote(run)
           << "; received: " << Printable(screen.raw) << "\nstandard error: " << run.stderrText;
}

::testing::AssertionResult WaitForStderr(Session& run, std::string_view text, double seconds) {
    auto holds = [&] { return run.stderrText.find(text) != std::string::npos; };
    if (WaitUntil(run, holds, seconds)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" not on standard error after " << seconds
                                         << " s; it holds: " << Printable(run.stderrText);
}

void TypeKeys(Session& run, Side side, std::string_view bytes) {
    // Pipes have a separate descriptor for writing; the other lines are written through the one
    // they are read from.
    int fd = side == CALLER ? (run.lineInputFd >= 0 ? run.lineInputFd : run.lineFd) : run.consoleFd;
    if (fd < 0) {
        ADD_FAILURE() << "no " << (side == CALLER ? "line" : "console") << " to type on";
        return;
    }
    WriteAll(fd, bytes);
}

void PressConsoleKey(Session& run, int vtermKey) {
    if (run.consoleFd < 0) {
        ADD_FAILURE() << "no console to type on";
        return;
    }
    ScreenPressKey(run.console, vtermKey);
}

// What the program has sent so far is read first, since it would be lost with the descriptors. The
// kept slave of device mode is closed too, so the harness no longer holds either side.
void HangUp(Session& run) {
    PumpOnce(run, 0);
    CloseFd(run.lineFd);
    CloseFd(run.lineInputFd);
    CloseFd(run.lineSlaveFd);
}

void ResizeConsole(Session& run, int rows, int columns) {
    PumpOnce(run, 0);  // what came before is drawn at the old size
    ScreenResize(run.console, rows, columns);
    // The new size has to be in place before the signal, as a program usually asks for it on
    // SIGWINCH.
    if (run.consoleFd >= 0) SetWindowSize(run.consoleFd, rows, columns);
    SendSignal(run, SIGWINCH);
}

// After the program has been waited for, its id may belong to another process, so nothing is sent
// any more.
void SendSignal(Session& run, int signal) {
    if (run.pid > 0 && !run.ended) kill(run.pid, signal);
}

ExitResult WaitForExit(Session& run, double seconds) {
    // The time is measured from this call and not from the program's start. On a timeout the
    // program is left running, and the test may go on with it.
    auto from = Clock::now();
    ExitResult result;
    WaitUntil(
        run, [&] { return run.ended; }, seconds);
    result.seconds = SecondsBetween(from, Clock::now());
    if (!run.ended) {
        result.timedOut = true;
        return result;
    }
    // What the program wrote just before it ended is still in the pipes.
    PumpOnce(run, 0);
    // A normal exit fills in status and a death by signal fills in signal; exited is set for the
    // first alone.
    if (WIFEXITED(run.waitStatus)) {
        result.exited = true;
        result.status = WEXITSTATUS(run.waitStatus);
    } else if (WIFSIGNALED(run.waitStatus)) {
        result.signal = WTERMSIG(run.waitStatus);
    }
    return result;
}

// Looks for the end first, so the answer is current even when nothing was pumped lately. No output
// is read here.
bool Running(Session& run) {
    Reap(run);
    return run.pid > 0 && !run.ended;
}

const Screen& ScreenOf(const Session& run, Side side) {
    return side == CALLER ? run.caller : run.console;
}

const std::string& CallerBytes(const Session& run) {
    return run.caller.raw;
}

// Makes control bytes visible for failure messages: ESC, "[A" and a byte of 1 come out as
// \e[A\x01. Bytes from 128 up pass unchanged. They are taken as unsigned, since as negative
// numbers they would count as below 32.
std::string Printable(std::string_view bytes) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 27) {
            out += "\\e";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32 || c == 127) {
            out += "\\x";
            // The upper four bits give the first digit and the lower four the second, so 31
            // becomes 1F.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// Adds a library to the LD_PRELOAD entry of the options, making one when there is none.
void AddPreload(RunOptions& options, const std::string& library) {
    // The libraries have to share one entry, joined by a colon. With two entries of this name,
    // ChildEnvironment would let the later one replace the earlier, and one library would be
    // missing.
    for (std::string& entry : options.environment) {
        if (entry.rfind("LD_PRELOAD=", 0) == 0) {
            entry += ":" + library;
            return;
        }
    }
    options.environment.push_back("LD_PRELOAD=" + library);
}

}  // namespace

// Has to be called before StartProgram, which reads the options once. Rules from two calls don't
// add up: the later entry replaces the earlier one when the environment is built.
void UseFaults(RunOptions& options, const std::string& rules) {
    AddPreload(options, GRAVDEN_FAULT_SHIM);
    options.environment.push_back("GRAVDEN_FAULTS=" + rules);
}

// A missing library is recorded as a failure, but the function goes on and sets the options
// anyway. It can be combined with UseFaults, as AddPreload keeps both libraries.
void UseFakeTime(RunOptions& options, const std::string& setting) {
    EXPECT_STRNE(GRAVDEN_FAKETIME_LIBRARY, "") << "libfaketime is not installed";
    AddPreload(options, GRAVDEN_FAKETIME_LIBRARY);
    options.environment.push_back("FAKETIME=" + setting);
}
