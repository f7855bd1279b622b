// The remote terminal's module-wide state.
#pragma once

#include <string>

constexpr int CHAT_OFF = 0;      // no chat possible
constexpr int CHAT_ALLOWED = 1;  // the sysop may break in (the room prompt's key wait)
constexpr int CHAT_ACTIVE = 2;   // a chat runs inside GetKey

struct TerminalState {
    // From the modem configuration file.
    std::string CallerName;   // the caller's name as the host knows it
    int portNumber = 0;       // 0: no port (local mode); a serial port is in use when > 0
    int irqOrStatus = 0;      // interrupt line; the driver's answer in driver mode
    int dataBits = 0;         // passed on, no effect
    int parity = 0;           // passed on, no effect
    int stopBits = 0;         // passed on, no effect
    long configuredBaud = 0;  // read and not used
    int flowControl = 0;      // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    int useFossil = 0;        // non-zero: driver mode

    int chatState = CHAT_OFF;

    // The local ANSI interpreter's memory between calls.
    int lastSgrAttribute = -1;   // intensity of the last colour sequence, 0 or 1
    int lastSgrForeground = -1;  // its ANSI foreground, 30-39
    int lastSgrBackground = -1;  // its ANSI background, 40 or more
    int localFg = 0;             // PC colours the writer last set on the console
    int localBg = 0;

    std::string colourSequence;  // the sequence the last SetColour built
};

extern TerminalState terminal;

// The start-of-program values, before the command line is read.
void TerminalReset();

// True when a serial port is in use.
inline bool PortInUse() {
    return terminal.portNumber > 0;
}
