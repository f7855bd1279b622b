#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/last_resort.h"

namespace {

struct SignalState {
    volatile sig_atomic_t terminationRequested = 0;  // set by the handler, never cleared
    int wakeRead = -1;                               // self-pipe, read end: polled by the waits
    int wakeWrite = -1;                              // self-pipe, write end: written by the handler
    volatile sig_atomic_t graceArmed = 0;            // the first signal starts the grace timer
};

SignalState signalState;

// Only async-signal-safe work: a flag and one byte into a non-blocking pipe (a full pipe is fine,
// it is readable already).
void OnTermination(int) {
    const int savedErrno = errno;
    if (signalState.graceArmed && !signalState.terminationRequested) {
        struct itimerval grace {};
        grace.it_value.tv_sec = static_cast<time_t>(TERMINATION_GRACE);
        grace.it_value.tv_usec =
            static_cast<suseconds_t>((TERMINATION_GRACE - static_cast<double>(grace.it_value.tv_sec)) * 1e6);
        setitimer(ITIMER_REAL, &grace, nullptr);
    }
    signalState.terminationRequested = 1;
    if (signalState.wakeWrite >= 0) {
        const char byte = 1;
        ssize_t ignored = write(signalState.wakeWrite, &byte, 1);
        (void)ignored;
    }
    errno = savedErrno;
}

// The grace time has passed and the program still runs.
void OnGraceOver(int) {
    LastResort();
}

void SetAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a signal never cuts a record write or a read short.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

// Installs the handlers once; a second call changes nothing.
void SignalsInstall() {
    if (signalState.wakeRead < 0) {
        int ends[2];
        if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            signalState.wakeRead = ends[0];
            signalState.wakeWrite = ends[1];
        }
    }
    SetAction(SIGHUP, OnTermination);
    SetAction(SIGTERM, OnTermination);
    // SIGINT (a host's or a sysop's Ctrl-C) ends the program as SIGTERM does, unless whoever started
    // it chose to ignore it, as a shell does for a program it runs in the background.
    struct sigaction interrupt {};
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
        SetAction(SIGINT, OnTermination);
    SetAction(SIGPIPE, SIG_IGN);
    // A write past the file size limit then fails with EFBIG and takes the orderly way out.
    SetAction(SIGXFSZ, SIG_IGN);
}

void SignalsEndWithinGrace() {
    SetAction(SIGALRM, OnGraceOver);
    signalState.graceArmed = 1;
}

void SignalsGraceOff() {
    signalState.graceArmed = 0;
    const struct itimerval off {};
    setitimer(ITIMER_REAL, &off, nullptr);
}

bool TerminationRequested() {
    return signalState.terminationRequested != 0;
}

int SignalWakeFd() {
    return signalState.wakeRead;
}

void SignalsResetForTest() {
    SignalsGraceOff();
    SetAction(SIGALRM, SIG_DFL);
    SetAction(SIGHUP, SIG_DFL);
    SetAction(SIGTERM, SIG_DFL);
    SetAction(SIGINT, SIG_DFL);
    SetAction(SIGPIPE, SIG_DFL);
    SetAction(SIGXFSZ, SIG_DFL);
    if (signalState.wakeRead >= 0) close(signalState.wakeRead);
    if (signalState.wakeWrite >= 0) close(signalState.wakeWrite);
    signalState.wakeRead = -1;
    signalState.wakeWrite = -1;
    signalState.terminationRequested = 0;
}
