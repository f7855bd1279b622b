// Descriptors 0, 1 and 2 as a program found them. One that is closed at the start would be taken by
// the next pipe, socket or file the program opens, which would then be read as the caller's keys or
// written as standard output; every program fills them first thing in main.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, and remembers which they were.
// Returns false when one could not be filled: the program must then end at once, touching nothing.
bool StandardDescriptorsFill();

// True when descriptor fd (0, 1 or 2) was closed when StandardDescriptorsFill ran.
bool StandardDescriptorWasClosed(int fd);

// True when both descriptors are open on the same file: the same device and inode, or the same
// character device reached through two device nodes. Async-signal-safe.
bool SameOpenFile(int a, int b);

// As before StandardDescriptorsFill ran: none closed. For tests.
void StandardDescriptorsResetForTest();
