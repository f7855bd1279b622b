// The DOS file services the programs use, on file descriptors. Shared files are opened without
// locks. Every failing operation raises a RuntimeFault carrying the system's reason.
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
FileHandle OpenForReading(const std::string& path);
// Opens for reading and writing, without creating; raises when it cannot.
FileHandle OpenForUpdate(const std::string& path);
void CloseFile(FileHandle& file);  // raises when close reports an error; the handle is closed anyway

// Up to `length` bytes at `offset`; fewer (or none) at the end of the file. Raises on a read error.
std::string ReadAt(const FileHandle& file, long long offset, size_t length);
// Writes the bytes at `offset` with one pwrite; raises when not all of them were written.
void WriteAt(const FileHandle& file, long long offset, std::string_view bytes);

// Fixed-length records numbered from 1.
std::string ReadRecord(const FileHandle& file, long long number, size_t length);
void WriteRecord(const FileHandle& file, long long number, std::string_view record);

// The whole file; raises when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
// Creates or truncates the file and writes the bytes; with `durable` also flushes them to disk.
void WriteWholeFile(const std::string& path, std::string_view bytes, bool durable = false);
// Appends the bytes with one write on an append-mode descriptor (created when missing), so the
// lines of two nodes never mix.
void AppendToFile(const std::string& path, std::string_view bytes);
// Opens for appending (creating an empty file when missing) and closes again.
void TouchForAppend(const std::string& path);

bool FileExists(const std::string& path);
void DeleteFile(const std::string& path);
// Renames in one step; an existing target is replaced atomically.
void RenameFile(const std::string& from, const std::string& to);
