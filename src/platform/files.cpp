#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault.h"

namespace {

bool PathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The first entry of `directory` that equals `name` in any letter case, or "" when none does.
std::string FindEntryIgnoringCase(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Opens with the given flags, retrying when a signal interrupts; raises on failure. A file created
// here gets what the umask leaves of 0666, as the files other nodes share must be open to them.
FileHandle OpenLocated(const std::string& path, int flags, const char* operation) {
    std::string located = LocatePath(path);
    int fd;
    do {
        fd = open(located.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) RaiseSystemFault(operation, located);
    return FileHandle(fd, located);
}

// Writes all bytes at the descriptor's position: one write, more only after a short write.
void WriteAll(const FileHandle& file, std::string_view bytes, const char* operation) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseSystemFault(operation, file.path);
        done += static_cast<size_t>(n);
    }
}

long long RecordOffset(const FileHandle& file, long long number, size_t length) {
    if (number < 1)
        RaiseFault("record " + std::to_string(number) + " of " + file.path + ": bad record number");
    return (number - 1) * static_cast<long long>(length);
}

}  // namespace

std::string LocatePath(std::string_view path) {
    std::string written(path);
    for (char& c : written)
        if (c == '\\') c = '/';
    std::string located;
    size_t start = 0;
    if (!written.empty() && written[0] == '/') {
        located = "/";
        start = 1;
    }
    bool missing = false;  // once a directory is missing nothing below it can be found
    while (start <= written.size()) {
        size_t end = written.find('/', start);
        if (end == std::string::npos) end = written.size();
        std::string component = written.substr(start, end - start);
        if (!component.empty() && component != "." && component != ".." && !missing &&
            !PathExists(located + component)) {
            std::string match = FindEntryIgnoringCase(located, component);
            if (match.empty())
                missing = true;
            else
                component = match;
        }
        located += component;
        if (end < written.size()) located += '/';
        start = end + 1;
    }
    return located;
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd(other.fd), path(std::move(other.path)) {
    other.fd = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    std::swap(fd, other.fd);
    std::swap(path, other.path);
    return *this;
}

FileHandle::~FileHandle() {
    if (fd >= 0) close(fd);
}

FileHandle OpenForReading(const std::string& path) {
    return OpenLocated(path, O_RDONLY, "open");
}

FileHandle OpenForUpdate(const std::string& path) {
    return OpenLocated(path, O_RDWR, "open");
}

void CloseFile(FileHandle& file) {
    if (file.fd < 0) return;
    int fd = file.fd;
    file.fd = -1;
    // Linux releases the descriptor even when close fails, so it is never retried.
    if (close(fd) != 0 && errno != EINTR) RaiseSystemFault("close", file.path);
}

std::string ReadAt(const FileHandle& file, long long offset, size_t length) {
    std::string bytes(length, '\0');
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(file.fd, bytes.data() + done, length - done, offset + static_cast<long long>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseSystemFault("read", file.path);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void WriteAt(const FileHandle& file, long long offset, std::string_view bytes) {
    ssize_t n;
    do {
        n = pwrite(file.fd, bytes.data(), bytes.size(), offset);
    } while (n < 0 && errno == EINTR);
    if (n < 0) RaiseSystemFault("write", file.path);
    if (static_cast<size_t>(n) != bytes.size()) {
        errno = ENOSPC;  // a short pwrite on a regular file means the disk or quota is full
        RaiseSystemFault("write", file.path);
    }
}

// Up to `length` bytes: a short last record comes back short, one past the end as "".
std::string ReadRecord(const FileHandle& file, long long number, size_t length) {
    return ReadAt(file, RecordOffset(file, number, length), length);
}

// The whole record in one pwrite, so a reader on another node never sees half of it.
void WriteRecord(const FileHandle& file, long long number, std::string_view record) {
    WriteAt(file, RecordOffset(file, number, record.size()), record);
}

std::string ReadWholeFile(const std::string& path) {
    FileHandle file = OpenForReading(path);
    std::string bytes;
    char block[65536];
    for (;;) {
        ssize_t n = read(file.fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseSystemFault("read", file.path);
        if (n == 0) break;
        bytes.append(block, static_cast<size_t>(n));
    }
    CloseFile(file);
    return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes, bool durable) {
    FileHandle file = OpenLocated(path, O_WRONLY | O_CREAT | O_TRUNC, "create");
    WriteAll(file, bytes, "write");
    if (durable && fsync(file.fd) != 0) RaiseSystemFault("sync", file.path);
    CloseFile(file);
}

// O_APPEND makes the kernel put each write at the end in one step, so lines of nodes never mix.
void AppendToFile(const std::string& path, std::string_view bytes) {
    FileHandle file = OpenLocated(path, O_WRONLY | O_APPEND | O_CREAT, "open for appending");
    WriteAll(file, bytes, "append to");
    CloseFile(file);
}

void TouchForAppend(const std::string& path) {
    FileHandle file = OpenLocated(path, O_WRONLY | O_APPEND | O_CREAT, "open for appending");
    CloseFile(file);
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(LocatePath(path).c_str(), &info) == 0;
}

void DeleteFile(const std::string& path) {
    std::string located = LocatePath(path);
    if (unlink(located.c_str()) != 0) RaiseSystemFault("delete", located);
}

void RenameFile(const std::string& from, const std::string& to) {
    std::string source = LocatePath(from);
    std::string target = LocatePath(to);
    if (rename(source.c_str(), target.c_str()) != 0) RaiseSystemFault("rename " + source + " to", target);
}
