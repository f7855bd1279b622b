// The DOS file services the programs use, on file descriptors. Shared files are opened without
// locks; an append takes a lock of its own for the moment of its write (AppendToFile). Every failing
// operation raises a RuntimeFault carrying the system's reason.
//
// New shared files (created by appending, or by replacing a missing file) get the mode 0666 less
// the umask and the group of their directory; made by root, the directory's owner as well, so the
// board's user that runs the nodes can go on writing them.
//
// Paths: a backslash is a path separator (paths read from host files are DOS paths), and a name
// that does not exist as written is looked up case-insensitively, component by component, so a
// board that spells "Stuff.Dat" as STUFF.DAT still works.
#pragma once

#include <string>
#include <string_view>
#include <utility>

// The path to use on disk for a program's path: backslashes turned into slashes, and each missing
// component replaced by an existing entry of the same name in another letter case, if one exists.
std::string LocatePath(std::string_view path);

// Whether a symbolic link as the last component of a path is followed when a file is opened.
enum LinkRule {
    FOLLOW_LINK,  // a link is followed, as the host's own programs follow it
    REFUSE_LINK,  // a link is refused: the file must be the regular file at that very name
};

// Every file opened here is a regular file: opening never waits (a FIFO without a writer, a device
// without carrier), never takes a terminal as the controlling one, and anything else at the name (a
// FIFO, a device, a directory, a socket) raises a fault that names the file and says what it is.

// Bytes far above any real configuration file (a modem or time file, IGM.DAT); a longer one is
// damaged.
constexpr size_t SMALL_FILE_BOUND = 1 << 20;

// An open descriptor, closed when it goes out of scope.
struct FileHandle {
    int fd = -1;
    std::string path;  // as located, for diagnoses

    FileHandle() = default;
    FileHandle(int descriptor, std::string located) : fd(descriptor), path(std::move(located)) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();
};

// Opens for reading; raises when it cannot.
FileHandle OpenForReading(const std::string& path, LinkRule links = FOLLOW_LINK);
// Opens for reading and writing, without creating; raises when it cannot.
FileHandle OpenForUpdate(const std::string& path, LinkRule links = FOLLOW_LINK);
void CloseFile(FileHandle& file);  // raises when close reports an error; the handle is closed anyway

// Up to `length` bytes at `offset`; fewer (or none) at the end of the file. Raises on a read error.
std::string ReadAt(const FileHandle& file, long long offset, size_t length);
// One read of up to `length` bytes at `offset` straight into `into` (retried when a signal
// interrupts it): returns their count, 0 at the end of the file. Fewer bytes than asked need not
// mean the end. Raises on a read error.
size_t ReadOnceInto(const FileHandle& file, long long offset, char* into, size_t length);
// Writes the bytes at `offset` with one pwrite; raises when not all of them could be written, and
// then the region holds its old bytes again.
void WriteAt(const FileHandle& file, long long offset, std::string_view bytes);
// WriteAt for a caller that has just read the region: `old` is what it holds (fewer bytes where
// the file ends inside it), put back when the write fails part-way, so no second read is needed.
void WriteAtOver(const FileHandle& file, long long offset, std::string_view bytes, std::string_view old);

// Fixed-length records numbered from 1.
std::string ReadRecord(const FileHandle& file, long long number, size_t length);
void WriteRecord(const FileHandle& file, long long number, std::string_view record);
// WriteRecord over `old`, the record's bytes as the caller has just read them (see WriteAtOver).
void WriteRecordOver(const FileHandle& file, long long number, std::string_view record, std::string_view old);

// The whole file; raises when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
// The first `length` bytes of the file (all of a shorter one); raises when it cannot be opened or
// read.
std::string ReadFileStart(const std::string& path, size_t length);
// The whole of a small file, read up to `bound` bytes; a file longer than that raises a fault that
// calls it damaged, so a file that never ends cannot fill the memory.
std::string ReadSmallFile(const std::string& path, size_t bound = SMALL_FILE_BOUND,
                          LinkRule links = FOLLOW_LINK);
// Creates or truncates the file and writes the bytes; with `durable` also flushes them to disk.
void WriteWholeFile(const std::string& path, std::string_view bytes, bool durable = false);
// Replaces the file with one holding exactly the bytes: they are written to a temporary beside it,
// which takes the old file's mode, owner and group (a missing file's: those of a new shared file),
// is flushed to disk and renamed over the old file. The old file or the new one is there at every
// moment. The temporary is `temporary` when given (whatever stands at that name is removed first),
// else a name of its own in the same directory; it is never opened through a link.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& temporary = {});
// ReplaceFile where the directory may not take a temporary (a node's user that may write the file
// but not the directory it lies in): then the existing regular file at the name, never a link, is
// rewritten in place instead, its old bytes put back if the write fails part-way, and flushed.
void ReplaceOrRewriteFile(const std::string& path, std::string_view bytes);
// Appends the bytes with one write on an append-mode descriptor, under the append lock
// (appending.h), so the lines of two nodes never mix, also on a shared filesystem whose locks reach
// every machine. They arrive whole or not at all, and a failure takes away nothing another writer
// appended. A missing file is created as a new shared file.
void AppendToFile(const std::string& path, std::string_view bytes);
// Opens for appending (creating an empty shared file when missing) and closes again.
void TouchForAppend(const std::string& path);

bool FileExists(const std::string& path);
void DeleteFile(const std::string& path);
// Renames in one step; an existing target is replaced atomically.
void RenameFile(const std::string& from, const std::string& to);
