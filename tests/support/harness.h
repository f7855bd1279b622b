// The end-to-end harness: runs the real gravden (or gravden-setup) binary in a board directory, with
// pseudo-terminals for the caller's line and the sysop's console, and reads both screens through
// libvterm.
//
// A scenario in a few lines:
//
//     BoardDir dir = MakeBoard(DefaultBoard());            // board.h: a temporary board
//     Session run = StartGravden(dir, Options({"N1"}));   // driver mode by default
//     ASSERT_TRUE(WaitForText(run, CALLER, "Grave Shade"));
//     TypeKeys(run, CALLER, "L");
//     HangUp(run);
//     ExitResult end = WaitForExit(run);
//     EXPECT_TRUE(end.exited);
//     EXPECT_EQ(end.status, 0);
//
// Everything is poll-based: waits return as soon as their condition holds, and every read of the
// program's output happens inside Pump (called by all the waits), so the screens are only as fresh
// as the last wait. Once the program has ended, a wait whose condition does not hold returns at
// once. Inside a TEST body the type is Session (gtest's Test::Run hides the name Run there).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the program's line and console are wired; the board's MODEM file must say the same (see
// UseLineMode in board.h).
enum LineMode {
    // MODEM port 1, useFossil 1: the caller's line is a pty on the program's standard input and
    // output; the console has no terminal.
    DRIVER_MODE,
    // MODEM port 1, useFossil 0: the caller's line is a pty whose slave path is in GRAVDEN_COM1;
    // standard input and output are a second pty, the sysop's console.
    DEVICE_MODE,
    // MODEM port 0: no line; standard input and output are the sysop's console pty.
    LOCAL_MODE,
};

// What the caller's line is in driver mode: a pseudo-terminal (most hosts), a socket, or a pair of
// pipes (the program's standard input from one, its standard output into the other).
//
// LINE_TELNET is a real caller: the Debian telnet client on a pseudo-terminal of its own, connected
// to a listener the harness runs on 127.0.0.1. The harness accepts the call, asks the client for
// character mode (IAC WILL ECHO, IAC WILL SGA) as a host does (see harnessAsksCharacterMode), and
// hands the accepted TCP socket to the program as its standard input and output, without reading
// the client's answers. The caller's
// screen is the client's terminal, and keys are typed at the client.
enum DriverLine { LINE_PTY, LINE_SOCKET, LINE_PIPES, LINE_TELNET };

// Which screen a call is about.
enum Side { CALLER, CONSOLE };

struct RunOptions {
    std::vector<std::string> arguments = {"N1"};
    LineMode mode = DRIVER_MODE;
    // Extra "NAME=value" entries, added to (or replacing) the harness's base environment, which is
    // PATH, HOME, TERM=xterm-256color, LANG=C.UTF-8 and, in device mode, GRAVDEN_COM1. An entry
    // "NAME" without "=" takes NAME out.
    std::vector<std::string> environment;
    // Device and local mode: the size of the sysop's terminal, and whether standard error is that
    // terminal too (as when the sysop starts the program by hand) instead of a pipe to the harness.
    int consoleRows = 25;
    int consoleColumns = 80;
    bool standardErrorOnConsole = false;
    // Driver mode: standard error is the caller's line too, as when a host (an inetd) hands the
    // door one socket or pty on 0, 1 and 2. Then nothing of standard error reaches stderrText.
    bool standardErrorOnLine = false;
    // Words put in front of the program (a wrapper such as strace). For a faked clock use
    // UseFakeTime instead.
    std::vector<std::string> commandPrefix;
    // The binary to run; GRAVDEN_SETUP_BINARY for the setup program.
    std::string program = GRAVDEN_BINARY;
    // Driver mode only: make the line the program's controlling terminal, as a BBS host that runs
    // the door on the caller's pty does. Then closing the line also sends the program SIGHUP.
    // Off by default, so a hang-up has to be seen on the line itself.
    bool lineIsControllingTerminal = false;
    // Driver mode only: what the line is.
    DriverLine driverLine = LINE_PTY;
    // LINE_TELNET only: the harness asks the client for character mode before the program starts.
    // Off, the client stays in line mode unless the program started asks for it itself.
    bool harnessAsksCharacterMode = true;
    // The file size limit of the program in bytes (RLIMIT_FSIZE, what `ulimit -f` sets in blocks),
    // or -1 for the harness's own.
    long long fileSizeLimit = -1;
    // The caller's screen takes UTF-8, as a terminal does that the host runs with
    // GRAVDEN_CHARSET=UTF-8; otherwise it takes CP437.
    bool callerUtf8 = false;
};

// Runs the program on a faked clock: libfaketime preloaded with the given FAKETIME setting, such as
// "@2026-12-09 10:00:00" (start there and run) or "+0 x10" (ten times as fast). The faketime
// wrapper is not used: it names a semaphore after its own pid and leaves it behind when it is
// killed, so a later wrapper with a reused pid fails to start.
void UseFakeTime(RunOptions& options, const std::string& setting);

// Runs the program with the fault shim preloaded (beside libfaketime, when that is used too) and
// the given GRAVDEN_FAULTS rules, such as "rename:1:EACCES:TimeLeft.1" (tests/shim/fault_shim.cpp).
void UseFaults(RunOptions& options, const std::string& rules);

// Options with the arguments and mode set and the rest as default (designated initializers would
// warn about the fields left out).
RunOptions Options(std::vector<std::string> arguments, LineMode mode = DRIVER_MODE);

// One libvterm terminal fed with what the program wrote. The caller's screen is 80 x 24 and is fed
// CP437 (turned into UTF-8 first); the console's is 80 x 25 and is fed UTF-8 as the program's
// ncurses view writes it.
struct Screen {
    int rows = 0;
    int columns = 0;
    bool cp437 = false;
    std::shared_ptr<void> terminal;  // the VTerm, freed with the screen
    std::string raw;                 // every byte received, as received
    int answerFd = -1;               // where the terminal's own answers (key sequences) go
};

// A running (or ended) program. (Not named Run: inside a TEST body that name is gtest's.)
struct Session {
    pid_t pid = -1;
    pid_t clientPid = -1;  // the telnet client of a LINE_TELNET line
    LineMode mode = DRIVER_MODE;
    std::string directory;   // the board directory, the program's current directory
    std::string linePath;    // slave path of the caller's line, when there is one
    int lineFd = -1;         // the harness's end of the caller's line (reads what the caller receives),
                             // -1 without one or after HangUp
    int lineInputFd = -1;    // where typed keys go when that is another descriptor (pipes)
    int lineSlaveFd = -1;    // device mode: the harness keeps the slave open, as a port stays
    int consoleFd = -1;      // master of the console pty, -1 in driver mode
    int stderrFd = -1;       // read end of the program's standard error
    int exitFd = -1;         // process descriptor, readable once the program has ended
    Screen caller;           // what the caller's terminal shows
    Screen console;          // what the sysop's terminal shows
    std::string stderrText;  // everything written to standard error
    bool ended = false;      // the process has been reaped
    int waitStatus = 0;      // as waitpid gave it, once ended
    long peakKilobytes = 0;  // the program's largest resident set, once ended by itself
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point endedAt;

    Session() = default;
    Session(Session&& other) noexcept;
    Session& operator=(Session&& other) noexcept;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Kills (SIGKILL) and reaps the program if it still runs, and closes the descriptors.
    ~Session();
};

// The first name of Session; works outside TEST bodies only.
using Run = Session;

// Starts the program in `directory` (which must hold the board). Fails the test (and returns a Session
// with pid -1) when the program cannot be started.
Session StartProgram(const std::string& directory, const RunOptions& options = {});

// Reads whatever the program has written (line, console, standard error) for up to `seconds`,
// returning early once something arrived; also reaps the program when it has ended.
void Pump(Session& run, double seconds = 0);
// Keeps reading for the whole time, e.g. to show that nothing more arrives.
void PumpFor(Session& run, double seconds);
// Success when nothing more than `bytesSoFar` reaches the caller in 0.3 s of reading: the program
// waits for a key.
::testing::AssertionResult StaysAt(Session& run, size_t bytesSoFar);
// Whether the file at `path` grows past `size` within the seconds (looked at every 10 ms: another
// process writes it, so there is nothing to poll).
bool WaitForGrowth(const std::string& path, size_t size, double seconds = 10);

// Waits until the condition holds (checked after every read), the time runs out, or the program has
// ended and all it wrote is read (then the condition is final).
bool WaitUntil(Session& run, const std::function<bool()>& condition, double seconds = 5);

// Waits until the text (UTF-8) stands on the screen, within one row. On failure the message holds
// the screen as it was.
::testing::AssertionResult WaitForText(Session& run, Side side, std::string_view text, double seconds = 5);
// Waits until the bytes have arrived on that side, anywhere in its raw stream (CP437 on the caller's
// side).
::testing::AssertionResult WaitForBytes(Session& run, Side side, std::string_view bytes, double seconds = 5);
// Waits until standard error holds the text.
::testing::AssertionResult WaitForStderr(Session& run, std::string_view text, double seconds = 5);

// Types bytes: on the caller's side raw (CP437) bytes onto the line, on the console's side bytes
// onto the console's terminal as a keyboard would send them.
void TypeKeys(Session& run, Side side, std::string_view bytes);
// Presses a key without a character on the console (VTERM_KEY_UP and so on, from vterm_keycodes.h),
// sent in the form the console terminal's current modes call for.
void PressConsoleKey(Session& run, int vtermKey);

// Resizes the sysop's terminal as a window would be: the pseudo-terminal's size (TIOCSWINSZ), then
// SIGWINCH to the program, and the console screen of the harness to match.
void ResizeConsole(Session& run, int rows, int columns);

// Closes the caller's line: the host hangs up.
void HangUp(Session& run);
// Sends a signal to the program (only to its own pid).
void SendSignal(Session& run, int signal);

struct ExitResult {
    bool exited = false;    // ended by itself (exit status valid)
    int status = -1;        // exit status, when exited
    int signal = 0;         // the signal that ended it, when killed
    bool timedOut = false;  // still running when the wait gave up
    double seconds = 0;     // time this wait took (from the call to the program's end, when it ended)
};
// Waits for the program to end, reading its output meanwhile.
ExitResult WaitForExit(Session& run, double seconds = 5);
bool Running(Session& run);

// The screen's texts, UTF-8. Rows and columns count from 1; rows come without trailing blanks.
const Screen& ScreenOf(const Session& run, Side side);
std::string RowText(const Screen& screen, int row);
std::string ScreenText(const Screen& screen);  // all rows, joined with "\n"
bool ScreenHolds(const Screen& screen, std::string_view text);
// The text of `count` cells from the row and column on (blank cells as blanks, nothing trimmed).
std::string TextAt(const Screen& screen, int row, int column, int count);

struct CellInfo {
    std::string text;  // UTF-8, "" for an empty cell
    int fg = 7;        // PC colour 0-15 (bold counts as bright); else 100 + a 256-colour index, 99 for RGB
    int bg = 0;        // PC colour 0-7 (8-15 for a bright background)
    bool bold = false;
    bool reverse = false;
};
CellInfo CellAt(const Screen& screen, int row, int column);

struct CursorInfo {
    int row = 1;
    int column = 1;
};
CursorInfo CursorOf(const Screen& screen);

// Everything the caller's terminal received so far, as raw CP437 bytes.
const std::string& CallerBytes(const Session& run);

// Text for failure messages: the screen with row numbers.
std::string DescribeScreen(const Screen& screen);
// Success when each line stands (as part of a row) on the screen, each on a row below the one before.
::testing::AssertionResult LinesInOrder(const Screen& screen, const std::vector<std::string>& lines);
// Bytes written readably: ESC as "\e", other control bytes as "\xNN".
std::string Printable(std::string_view bytes);
