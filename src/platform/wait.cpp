#include "platform/wait.h"

#include <poll.h>

#include <climits>
#include <cmath>

#include "platform/console_view.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/watch_point.h"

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
    SerialFlush();  // nothing the caller should see is held while we wait
    ConsoleViewRefresh();
    WatchPointFlush();
    if (KeyboardQueued() || TerminationRequested()) return;
    // Keys the kit already holds would not wake a poll; a line found dead must be reported at
    // once, but a line known to be dead is no reason to return again and again.
    if (SerialCharReady() || SerialLossUnreported()) return;
    const double held = SerialSecondsUntilHeldKey();  // a lone ESC is handed on after its pause
    if (held >= 0 && held < maxSeconds) maxSeconds = held;
    pollfd fds[3 + WATCH_POLL_DESCRIPTORS];
    nfds_t count = 0;
    AddDescriptor(fds, count, KeyboardFd());
    const int lineIndex = SerialInputFd() >= 0 ? static_cast<int>(count) : -1;
    AddDescriptor(fds, count, SerialInputFd());
    AddDescriptor(fds, count, SignalWakeFd());
    const nfds_t watchFirst = count;
    count += static_cast<nfds_t>(WatchPointPollDescriptors(fds + count));
    if (poll(fds, count, TimeoutMilliseconds(maxSeconds)) > 0) {  // EINTR: a signal, which the caller checks
        if (lineIndex >= 0) SerialPolled(fds[lineIndex].revents);
        WatchPointService(fds + watchFirst, static_cast<int>(count - watchFirst));
    }
}

void WaitQuietly(double maxSeconds) {
    SerialFlush();
    ConsoleViewRefresh();
    WatchPointFlush();
    if (TerminationRequested()) return;
    pollfd fds[1];
    nfds_t count = 0;
    AddDescriptor(fds, count, SignalWakeFd());
    poll(fds, count, TimeoutMilliseconds(maxSeconds));
}
