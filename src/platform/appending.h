// Appending to files that other nodes append to as well, on this machine or, through a shared
// filesystem, on others: each piece of bytes arrives whole at the end of the file or not at all,
// and an append that fails never takes away what another writer put there.
#pragma once

#include <string>
#include <string_view>

// How long an append waits for the lock another node holds before it fails.
constexpr double APPEND_LOCK_SECONDS = 5;
// The one byte the append lock covers: far past any real end of file, so the lock never stands in
// the way of a lock that a reader, or the door game, takes on the file's data.
constexpr long long APPEND_LOCK_OFFSET = 1LL << 62;

// Takes the exclusive append lock on the open file `fd` (`path` names it in a fault): an open file
// description lock where the system has them, else a process lock. It is tried in short steps (never a
// blocking wait), with the wait check called between them, and goes with the last descriptor of the open
// file. Raises a RuntimeFault naming the file and the reason when it is not had within APPEND_LOCK_SECONDS or
// the system refuses it.
void LockForAppend(int fd, const std::string& path);

// Called between the steps of a wait for the append lock; it may raise to end the wait (the module
// ends the visit there once the caller has hung up). Null: no check.
void SetAppendWaitCheck(void (*check)());

// Appends the bytes on the append-mode descriptor, whole or not at all. Room for them is reserved
// first, so a full disk or the process's file size limit stops the append before a byte is
// written. A write that fails part-way is taken back: cut off while it is still the end of the
// file; behind a writer that appended after it without the lock, overwritten in place by blanks
// that end in CR LF, so no torn line is left and nobody else's bytes go. Returns 0, or the errno
// of the failure.
int AppendWhole(int fd, std::string_view bytes);

// No wait check, and the open file description lock tried first again. For tests.
void AppendingResetForTest();
