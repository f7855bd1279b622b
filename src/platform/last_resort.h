// The end that needs nothing that can fail: no conversion, no file, no allocation. It is taken
// when every error handler has run and another fault comes, and when a termination signal has not
// ended the program within its grace time. Everything here is async-signal-safe.
#pragma once

// The program's name for the line ("gravden"); a string that lives for the whole run. Also notes
// the stream systemd connected to the journal (JOURNAL_STREAM, "<device>:<inode>"), read now
// because the last resort itself reads no environment.
void LastResortSetProgram(const char* name);

// Remembers the terminal modes of the descriptor as they are now, before the program changes them,
// so the last resort can put them back. Up to LAST_RESORT_TERMINALS descriptors; a descriptor that
// is not a terminal is ignored.
constexpr int LAST_RESORT_TERMINALS = 2;
void LastResortKeepTerminal(int fd);

// The sysop's full-screen view runs on this descriptor (-1: none): the last resort leaves the view's
// screen there before it writes.
void LastResortViewOn(int fd);

// The caller's line is on the standard streams (driver mode): standard error is then written only
// when it is not that line.
void LastResortLineOnStandardStreams(bool onThem);

// The fault that began the failure (its file and the system's reason), written on a line after
// the fixed one, so a sysop whose handlers all failed (no descriptor left, say) still learns what went
// wrong. Copied at once; control bytes are kept as ^X forms, other bytes above 126 as "?".
void LastResortKeepReason(const char* reason);

// The fixed line the last resort writes, without the program name.
extern const char LAST_RESORT_TEXT[];

// Writes "<program>: " and LAST_RESORT_TEXT (then, when a reason is kept, a second line
// "<program>: First fault: <reason>") to the system log and to standard error, restores the
// kept terminal modes and ends the process with status 0, at once. Where standard error is the
// journal, a line the system log took is not written there again (the journal reads both).
[[noreturn]] void LastResort();

// systemLog: the system log's socket for the test ("/dev/log" on a host); a string that lives as
// long as the state.
void LastResortResetForTest(const char* systemLog = "/dev/log");
