// The node's side of the watch point. One thread, no blocking: the listener and the spies are
// non-blocking, taken only when the input wait's poll says so, and every write to a spy is one
// send that either goes whole into the spy's socket buffer or drops the spy.
#include "platform/watch_point.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/account_names.h"
#include "platform/console.h"
#include "platform/diagnosis.h"
#include "platform/keyboard.h"
#include "platform/watch_protocol.h"

namespace {

constexpr int LISTEN_BACKLOG = 4;
constexpr int REFUSAL_LOGS_PER_SECOND = 3;
// Keys taken from one spy per wake-up. The wait polls again only once every key is read, so a
// spy that types faster than the node reads waits in its own socket.
constexpr size_t READ_BYTES = 256;

// Signals that end the program without passing its way out; the socket file goes with them.
constexpr int FATAL_SIGNALS[] = {SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

struct Spy {
    int fd = -1;               // the connection
    bool pendingZero = false;  // a key's 0 byte arrived without its scan code
};

struct WatchState {
    int listenFd = -1;                              // the listening socket, -1 without a watch point
    char path[sizeof(sockaddr_un::sun_path)] = {};  // the socket file, relative to the working directory
    dev_t device = 0;                               // the socket file as made, so only that one is removed
    ino_t inode = 0;
    gid_t group = 0;                     // the socket file's group: its members may watch
    std::vector<Spy> spies;              // attached spies, in order of arrival
    ConsoleState sent;                   // the console as every spy has it
    unsigned long long sentVersion = 0;  // console.version when `sent` was taken
    bool hooksSet = false;               // atexit and signal handlers installed
    struct sigaction previous[std::size(FATAL_SIGNALS)] = {};  // their actions before
    double refusalWindowStart = -1e9;                          // the second refusals are counted in
    int refusalsLogged = 0;                                    // refusals logged in that second
    long refusalsNotLogged = 0;                                // refusals left out of the log since
};

WatchState watch;

void Report(const std::string& what) {
    DiagnosisReport("Watch point " + std::string(watch.path) + ": " + what);
}

void OnFatalSignal(int signalNumber) {
    WatchPointRemoveSocketFile();
    for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        if (FATAL_SIGNALS[i] == signalNumber) sigaction(signalNumber, &watch.previous[i], nullptr);
    // A fault in the code comes back on return and meets the old action; a signal from outside
    // is raised again for it.
    if (signalNumber != SIGSEGV && signalNumber != SIGBUS && signalNumber != SIGFPE && signalNumber != SIGILL)
        raise(signalNumber);
}

// A signal the program was started with ignored (SIGINT and SIGQUIT of a job in the background)
// stays ignored: it ends nothing, so the socket must stay as well.
void SetHooks() {
    if (watch.hooksSet) return;
    watch.hooksSet = true;
    std::atexit(WatchPointStop);
    for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
        if (sigaction(FATAL_SIGNALS[i], nullptr, &watch.previous[i]) != 0) continue;
        if (watch.previous[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(FATAL_SIGNALS[i], &action, nullptr);
    }
}

sockaddr_un AddressOf(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);  // path is one of watch.path's size
    return address;
}

// Binds with the file made 0660 from the start, whatever the umask.
bool BindSocket(int fd, const sockaddr_un& address) {
    const mode_t umaskBefore = umask(0117);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int bindErrno = errno;
    umask(umaskBefore);
    errno = bindErrno;
    return bound;
}

// Why the file at the socket's path must stay, or "" when it may go: a socket nobody listens on,
// left by a node that is gone.
std::string WhyItStays(const sockaddr_un& address) {
    struct stat found {};
    if (lstat(address.sun_path, &found) != 0) return "";
    if (!S_ISSOCK(found.st_mode)) return "a file that is no socket has its name";
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return std::string("cannot make a socket: ") + std::strerror(errno);
    const bool refused = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    close(probe);
    return refused ? "" : "a running node listens on it";
}

bool Listen(const sockaddr_un& address) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Report(std::string("cannot make the socket: ") + std::strerror(errno));
        return false;
    }
    bool bound = BindSocket(fd, address);
    std::string why = bound ? "" : std::strerror(errno);
    if (!bound && errno == EADDRINUSE) {
        why = WhyItStays(address);
        if (why.empty()) {
            unlink(address.sun_path);
            bound = BindSocket(fd, address);
            if (!bound) why = std::strerror(errno);
        }
    }
    struct stat made {};
    if (bound && (lstat(address.sun_path, &made) != 0 || listen(fd, LISTEN_BACKLOG) != 0)) {
        why = std::strerror(errno);
        unlink(address.sun_path);
        bound = false;
    }
    if (!bound) {
        Report(why + "; this node runs without a watch point");
        close(fd);
        return false;
    }
    watch.listenFd = fd;
    watch.device = made.st_dev;
    watch.inode = made.st_ino;
    watch.group = made.st_gid;
    return true;
}

bool InGroups(int fd, gid_t group) {
    std::vector<gid_t> groups(32);
    socklen_t length = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
    if (getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &length) != 0) {
        if (errno != ERANGE) return false;
        groups.resize(length / sizeof(gid_t) + 1);
        length = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &length) != 0) return false;
    }
    groups.resize(length / sizeof(gid_t));
    for (gid_t member : groups)
        if (member == group) return true;
    return false;
}

// The reason a peer may not watch, or "" when it may: the node's own user, root, or a member of
// the socket file's group.
std::string RefusalOf(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return "its user cannot be told";
    if (peer.uid == geteuid() || peer.uid == 0 || peer.gid == watch.group || InGroups(fd, watch.group))
        return "";
    return "user " + UserName(peer.uid) + " is not the node's user " + UserName(geteuid()) +
           ", root or in group " + GroupName(watch.group);
}

// One send, whole or not at all: a spy that cannot take it has fallen behind.
bool SendWhole(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The refusals not logged yet, as the end of the next line that is.
std::string NotLoggedNote() {
    if (watch.refusalsNotLogged == 0) return "";
    const std::string note =
        " (" + std::to_string(watch.refusalsNotLogged) + " more refused since, not logged)";
    watch.refusalsNotLogged = 0;
    return note;
}

// A refusal for the log, at most REFUSAL_LOGS_PER_SECOND in each second, so that a flood of
// connections cannot flood the log; those left out are counted on the next line logged.
void LogRefusal(const std::string& reason) {
    const double now = MonotonicSeconds();
    if (now - watch.refusalWindowStart >= 1.0) {
        watch.refusalWindowStart = now;
        watch.refusalsLogged = 0;
    }
    if (watch.refusalsLogged >= REFUSAL_LOGS_PER_SECOND) {
        ++watch.refusalsNotLogged;
        return;
    }
    ++watch.refusalsLogged;
    Report("refused a spy: " + reason + NotLoggedNote());
}

void Refuse(int fd, const std::string& reason) {
    LogRefusal(reason);
    SendWhole(fd, WatchFrame(WATCH_REFUSED, reason));
    close(fd);
}

void Attach(int fd) {
    const std::string refusal = RefusalOf(fd);
    if (!refusal.empty()) return Refuse(fd, refusal);
    if (watch.spies.size() >= WATCH_MAX_SPIES) return Refuse(fd, "too many spies on this node");
    // The spy's buffer: Linux doubles the figure given to count its own bookkeeping.
    const int buffer = WATCH_SPY_BUFFER_BYTES / 2;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    WatchPointFlush();  // the others catch up first, so all spies share one picture again
    watch.sent = console;
    watch.sentVersion = console.version;
    if (!SendWhole(fd, WatchOpening(console))) {
        close(fd);
        return;
    }
    watch.spies.push_back(Spy{fd, false});
}

void AcceptSpies() {
    for (;;) {
        const int fd = accept4(watch.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        Attach(fd);
    }
}

// Reads what a spy sent; false when it has gone (end of file or an error).
bool ReadSpy(Spy& spy) {
    char bytes[READ_BYTES];
    const ssize_t got = recv(spy.fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got > 0) {
        std::deque<std::string> keys;
        WatchReadKeys(std::string_view(bytes, static_cast<size_t>(got)), spy.pendingZero, keys);
        for (const std::string& key : keys)
            KeyboardTyped(key);
        return true;
    }
    return got < 0 && (errno == EAGAIN || errno == EINTR);
}

void DropSpy(size_t index) {
    close(watch.spies[index].fd);
    watch.spies.erase(watch.spies.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

std::string WatchPointPath(int node) {
    return "gravden-node" + std::to_string(node) + ".sock";
}

void WatchPointStart(int node) {
    if (watch.listenFd >= 0) return;
    const std::string path = WatchPointPath(node);
    std::strncpy(watch.path, path.c_str(), sizeof watch.path - 1);
    if (!Listen(AddressOf(watch.path))) {
        watch.path[0] = '\0';
        return;
    }
    SetHooks();
}

void WatchPointRemoveSocketFile() {
    struct stat found {};
    if (watch.path[0] != '\0' && lstat(watch.path, &found) == 0 && found.st_dev == watch.device &&
        found.st_ino == watch.inode)
        unlink(watch.path);
}

void WatchPointStop() {
    if (watch.listenFd < 0) return;
    if (watch.refusalsNotLogged > 0)
        Report(std::to_string(watch.refusalsNotLogged) + " more spies refused, not logged");
    watch.refusalsNotLogged = 0;
    WatchPointFlush();
    const std::string end = WatchFrame(WATCH_END);
    for (const Spy& spy : watch.spies) {
        SendWhole(spy.fd, end);
        close(spy.fd);
    }
    watch.spies.clear();
    close(watch.listenFd);
    watch.listenFd = -1;
    WatchPointRemoveSocketFile();
    watch.path[0] = '\0';
}

void WatchPointFlush() {
    if (watch.spies.empty() || watch.sentVersion == console.version) return;
    watch.sentVersion = console.version;
    const std::string frame = WatchScreenChanges(console, watch.sent);
    if (frame.empty()) return;
    for (size_t i = watch.spies.size(); i-- > 0;) {
        if (SendWhole(watch.spies[i].fd, frame)) continue;
        Report("dropped a spy that fell " + std::to_string(WATCH_SPY_BUFFER_BYTES / 1024) + " KB behind");
        DropSpy(i);
    }
}

int WatchPointPollDescriptors(pollfd* fds) {
    if (watch.listenFd < 0) return 0;
    int count = 0;
    fds[count++] = pollfd{watch.listenFd, POLLIN, 0};
    for (const Spy& spy : watch.spies)
        fds[count++] = pollfd{spy.fd, POLLIN, 0};
    return count;
}

void WatchPointService(const pollfd* fds, int count) {
    for (int i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == watch.listenFd) {
            AcceptSpies();
            continue;
        }
        for (size_t s = 0; s < watch.spies.size(); ++s) {
            if (watch.spies[s].fd != fds[i].fd) continue;
            if (!ReadSpy(watch.spies[s])) DropSpy(s);
            break;
        }
    }
}

int WatchPointSpyCount() {
    return static_cast<int>(watch.spies.size());
}
