#include "platform/wait.h"

#include <poll.h>

#include <climits>
#include <cmath>

#include "platform/console_view.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/signals.h"

namespace {

// Milliseconds for poll, rounded up so a wait never ends before its time and never spins on a
// fraction of a millisecond.
int TimeoutMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void AddDescriptor(pollfd* fds, nfds_t& count, int fd) {
    if (fd < 0) return;
    fds[count].fd = fd;
    fds[count].events = POLLIN;
    fds[count].revents = 0;
    ++count;
}

}  // namespace

void WaitForInput(double maxSeconds) {
    ConsoleViewRefresh();
    if (KeyboardQueued() || TerminationRequested()) return;
    // Bytes the kit already holds would not wake a poll; a line found dead just now must be
    // reported at once, but a line known to be dead is no reason to return again and again.
    const int lineBefore = SerialInputFd();
    if (SerialCharReady()) return;
    if (lineBefore >= 0 && SerialInputFd() < 0) return;
    pollfd fds[3];
    nfds_t count = 0;
    AddDescriptor(fds, count, KeyboardFd());
    AddDescriptor(fds, count, SerialInputFd());
    AddDescriptor(fds, count, SignalWakeFd());
    poll(fds, count, TimeoutMilliseconds(maxSeconds));  // EINTR: a signal, which the caller checks
}

void WaitQuietly(double maxSeconds) {
    ConsoleViewRefresh();
    if (TerminationRequested()) return;
    pollfd fds[1];
    nfds_t count = 0;
    AddDescriptor(fds, count, SignalWakeFd());
    poll(fds, count, TimeoutMilliseconds(maxSeconds));
}
