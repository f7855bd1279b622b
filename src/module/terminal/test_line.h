// For the terminal's unit tests: a caller's line on a socket pair, and a fresh terminal.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "module/common/visit_state.h"
#include "module/lifecycle/tick_seam.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"

// The kit owns one end of the pair; the test plays the caller on the other.
struct TestLine {
    int ours = -1;
    int caller = -1;

    TestLine() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        ours = fds[0];
        caller = fds[1];
        fcntl(caller, F_SETFL, fcntl(caller, F_GETFL) | O_NONBLOCK);
        SerialAttachForTest(ours, ours);
    }
    ~TestLine() {
        SerialResetForTest();
        if (ours >= 0) close(ours);
        if (caller >= 0) close(caller);
    }
    TestLine(const TestLine&) = delete;
    TestLine& operator=(const TestLine&) = delete;

    // Everything the caller has received so far; what the kit gathered is written first, as it
    // would be at the module's next wait.
    std::string Received() const {
        SerialFlush();
        std::string bytes;
        char block[4096];
        for (ssize_t n; (n = read(caller, block, sizeof block)) > 0;)
            bytes.append(block, static_cast<size_t>(n));
        return bytes;
    }
    // The caller types (or pastes) bytes.
    void Type(std::string_view bytes) const {
        if (write(caller, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
    }
    void HangUp() {
        close(caller);
        caller = -1;
    }
};

// Module-level state as at the start of the program, on a blank console.
inline void ResetTerminalForTest() {
    TerminalReset();
    VisitReset();
    TickResetForTest();
    ConsoleReset();
    KeyboardResetForTest();
    SerialResetForTest();
}
