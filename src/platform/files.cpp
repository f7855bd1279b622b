#include "platform/files.h"
#include <unistd.h>
std::string LocatePath(std::string_view path) { return std::string(path); }
FileHandle::FileHandle(FileHandle&& other) noexcept : fd(other.fd), path(std::move(other.path)) { other.fd = -1; }
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept { std::swap(fd, other.fd); std::swap(path, other.path); return *this; }
FileHandle::~FileHandle() { if (fd >= 0) close(fd); }
FileHandle OpenForReading(const std::string&) { return {}; }
FileHandle OpenForUpdate(const std::string&) { return {}; }
void CloseFile(FileHandle&) {}
std::string ReadAt(const FileHandle&, long long, size_t) { return ""; }
void WriteAt(const FileHandle&, long long, std::string_view) {}
std::string ReadRecord(const FileHandle&, long long, size_t) { return ""; }
void WriteRecord(const FileHandle&, long long, std::string_view) {}
std::string ReadWholeFile(const std::string&) { return ""; }
void WriteWholeFile(const std::string&, std::string_view, bool) {}
void AppendToFile(const std::string&, std::string_view) {}
void TouchForAppend(const std::string&) {}
bool FileExists(const std::string&) { return false; }
void DeleteFile(const std::string&) {}
void RenameFile(const std::string&, const std::string&) {}
