#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/appending.h"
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

// "is a FIFO (named pipe), not a regular file" and the like, for what stands at a name.
std::string NotRegularReason(mode_t mode) {
    const char* kind = "something other than a regular file";
    if (S_ISDIR(mode)) kind = "a directory";
    if (S_ISFIFO(mode)) kind = "a FIFO (named pipe)";
    if (S_ISCHR(mode)) kind = "a character device";
    if (S_ISBLK(mode)) kind = "a block device";
    if (S_ISSOCK(mode)) kind = "a socket";
    if (S_ISLNK(mode)) kind = "a symbolic link";
    return std::string("is ") + kind + ", not a regular file";
}

[[noreturn]] void RaiseNotRegular(const std::string& operation, const std::string& path, mode_t mode) {
    RaiseFault(operation + " " + path + ": " + NotRegularReason(mode));
}

// A name with a NUL byte in it (a host file's record full of NULs) names no file: the system would
// see only the part before the NUL, which may be another file.
void RefuseNul(const std::string& operation, std::string_view path) {
    if (path.find('\0') != std::string_view::npos)
        RaiseFault(operation + " " + std::string(path) +
                   ": the name holds a NUL byte, which no file name may hold");
}

// What stands at the path as the open meets it: the link itself when links are refused.
bool LookAt(const std::string& path, int flags, struct stat& info) {
    const int looked = (flags & O_NOFOLLOW) != 0 ? lstat(path.c_str(), &info) : stat(path.c_str(), &info);
    return looked == 0;
}

int LinkFlag(LinkRule links) {
    return links == REFUSE_LINK ? O_NOFOLLOW : 0;
}

// Opens a regular file with the given flags, retrying when a signal interrupts; -1 with errno set
// on a failure of the system call. Anything that is no regular file raises a fault saying what it
// is: it is refused before the open where it can be seen (opening a device may already act on
// it), and the opened descriptor is checked again, since the name may change in between. The open
// itself never waits and never takes a controlling terminal; the descriptor of the regular file
// then blocks as usual, so its reads and writes are whole.
int OpenRetrying(const std::string& path, int flags, const char* operation, mode_t mode = 0) {
    struct stat info;
    const bool creatingAnew = (flags & O_EXCL) != 0;  // nothing that stands there is ever opened
    if (!creatingAnew && LookAt(path, flags, info) && !S_ISREG(info.st_mode))
        RaiseNotRegular(operation, path, info.st_mode);
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO without a reader (ENXIO), or a refused link (ELOOP), put there since the look.
        const int reason = errno;
        if ((reason == ENXIO || reason == ELOOP) && LookAt(path, flags, info) && !S_ISREG(info.st_mode))
            RaiseNotRegular(operation, path, info.st_mode);
        errno = reason;
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        const int reason = errno;
        close(fd);
        errno = reason;
        RaiseSystemFault("look at", path);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        RaiseNotRegular(operation, path, info.st_mode);
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int reason = errno;
        close(fd);
        errno = reason;
        RaiseSystemFault("set the blocking mode of", path);
    }
    return fd;
}

// Raises the fault for `reason`, an errno taken before clean-up work could change it.
[[noreturn]] void RaiseWithReason(int reason, const std::string& operation, const std::string& path) {
    errno = reason;
    RaiseSystemFault(operation, path);
}

// Raises the fault for an open that failed with errno; a name that is missing because it is a
// link to nothing says where the link points, since the sysop sees the link and not its target.
[[noreturn]] void RaiseOpenFault(const std::string& operation, const std::string& path) {
    const int reason = errno;
    if (reason == ENOENT) {
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length >= 0)
            RaiseFault(operation + " " + path + ": is a symbolic link to " +
                       std::string(target, static_cast<size_t>(length)) + ", which does not exist");
    }
    RaiseWithReason(reason, operation, path);
}

// The program's path with its backslashes turned into slashes.
std::string WithSlashes(std::string_view path) {
    std::string written(path);
    std::replace(written.begin(), written.end(), '\\', '/');
    return written;
}

// Opens an existing file at the path as written. When that works the path needs no lookup: every
// component exists as written, so LocatePath would give this same path. A failure other than a
// missing name would recur at the located path, so it is raised here; -1 (errno ENOENT) means the
// path is to be located.
int OpenAsWritten(const std::string& written, int flags, const char* operation) {
    const int fd = OpenRetrying(written, flags & ~O_CREAT, operation);
    if (fd < 0 && errno != ENOENT) RaiseOpenFault(operation, written);
    return fd;
}

// A file created here gets what the umask leaves of 0666. A creating open is always located, so a
// file that exists in another letter case is never made a second time.
FileHandle OpenLocated(const std::string& path, int flags, const char* operation) {
    RefuseNul(operation, path);
    if ((flags & O_CREAT) == 0) {
        std::string written = WithSlashes(path);
        const int fd = OpenAsWritten(written, flags, operation);
        if (fd >= 0) return FileHandle(fd, std::move(written));
    }
    std::string located = LocatePath(path);
    int fd = OpenRetrying(located, flags, operation, 0666);
    if (fd < 0) RaiseOpenFault(operation, located);
    return FileHandle(fd, located);
}

std::string DirectoryOf(const std::string& located) {
    size_t slash = located.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : located.substr(0, slash);
}

// A file this program creates for other nodes to share takes the group of its directory, and, for
// root, the directory's owner too, so the board's own user can go on writing it. A process may
// only give a file a group it belongs to; when it may not, the file keeps the process's group.
void GiveToDirectory(const FileHandle& file) {
    struct stat directory;
    if (stat(DirectoryOf(file.path).c_str(), &directory) != 0)
        RaiseSystemFault("look at the directory of", file.path);
    const uid_t owner = geteuid() == 0 ? directory.st_uid : static_cast<uid_t>(-1);
    if (fchown(file.fd, owner, directory.st_gid) != 0 && errno != EPERM)
        RaiseSystemFault("give the directory's group to", file.path);
}

// Opens an existing file, or creates it as a new shared file (mode 0666 less the umask). Creation
// never goes through a link: a dangling one at the name is reported rather than followed.
FileHandle OpenOrCreateShared(const std::string& path, int flags, const char* operation) {
    RefuseNul(operation, path);
    std::string written = WithSlashes(path);
    const int existing = OpenAsWritten(written, flags, operation);
    if (existing >= 0) return FileHandle(existing, std::move(written));
    const std::string located = LocatePath(path);
    for (int attempt = 0;; ++attempt) {
        int fd = OpenRetrying(located, flags, operation);
        if (fd >= 0) return FileHandle(fd, located);
        if (errno != ENOENT || attempt == 2) RaiseOpenFault(operation, located);
        fd = OpenRetrying(located, flags | O_CREAT | O_EXCL, operation, 0666);
        if (fd >= 0) {
            FileHandle created(fd, located);
            GiveToDirectory(created);
            return created;
        }
        if (errno == EEXIST) continue;
        // sshfs tells a create that lost the race for the name by EPERM rather than EEXIST: the
        // file another machine made then stands there. Any other fault stands as it was.
        const int reason = errno;
        fd = OpenRetrying(located, flags, operation);
        if (fd >= 0) return FileHandle(fd, located);
        RaiseWithReason(reason, operation, located);
    }
}

constexpr long long AT_POSITION = -1;  // write at the descriptor's position rather than at an offset

// Writes all bytes at `offset` (pwrite), or at the descriptor's position for AT_POSITION (write):
// one call, more only after a short one. Returns how many were written before a failure (with
// errno set), or the whole size.
size_t WriteAllOrFail(const FileHandle& file, std::string_view bytes, long long offset = AT_POSITION) {
    size_t done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const size_t rest = bytes.size() - done;
        ssize_t n = offset == AT_POSITION
                        ? write(file.fd, from, rest)
                        : pwrite(file.fd, from, rest, offset + static_cast<long long>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // a regular file that takes nothing is full
        if (n <= 0) return done;
        done += static_cast<size_t>(n);
    }
    return done;
}

void WriteAll(const FileHandle& file, std::string_view bytes, const char* operation) {
    if (WriteAllOrFail(file, bytes) < bytes.size()) RaiseSystemFault(operation, file.path);
}

long long RecordOffset(const FileHandle& file, long long number, size_t length) {
    if (number < 1)
        RaiseFault("record " + std::to_string(number) + " of " + file.path + ": bad record number");
    return (number - 1) * static_cast<long long>(length);
}

// A temporary beside `located` under a name no other file has: created, never opened through a
// link, readable by this process alone until it is complete. The name is drawn at random, so no
// one can keep it from being made by planting the names it will try.
// As CreateUniqueTemporary; a temporary that cannot be created is a handle without a descriptor
// that names the last name tried, with errno set to the reason.
FileHandle TryUniqueTemporary(const std::string& located) {
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long n = 0;
        if (getrandom(&n, sizeof n, 0) != sizeof n)
            RaiseSystemFault("draw a temporary's name beside", located);
        name = located + ".";
        for (int i = 0; i < 8; ++i, n /= 36)
            name += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "create", 0600);
        if (fd >= 0) return FileHandle(fd, name);
        if (errno != EEXIST) return FileHandle(-1, name);
    }
    return FileHandle(-1, "a temporary beside " + located);
}

FileHandle CreateUniqueTemporary(const std::string& located) {
    FileHandle file = TryUniqueTemporary(located);
    if (file.fd < 0) RaiseSystemFault("create", file.path);
    return file;
}

// The regular file at the name (never a link) takes the bytes in place: written over the old ones
// from the start (put back when the write fails part-way), the rest cut off, flushed to disk.
void RewriteInPlace(const std::string& located, std::string_view bytes) {
    FileHandle file = OpenLocated(located, O_RDWR | O_NOFOLLOW, "open for rewriting");
    WriteAt(file, 0, bytes);
    if (ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0) RaiseSystemFault("truncate", file.path);
    if (fsync(file.fd) != 0) RaiseSystemFault("sync", file.path);
    CloseFile(file);
}

// The temporary of a fixed name: whatever stands there (a stale copy, a planted link) is removed
// first, the link itself and never what it points to, then the name is created anew.
FileHandle CreateNamedTemporary(const std::string& temporary) {
    const std::string located = LocatePath(temporary);
    if (unlink(located.c_str()) != 0 && errno != ENOENT) RaiseSystemFault("delete", located);
    int fd = OpenRetrying(located, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "create", 0600);
    if (fd < 0) RaiseSystemFault("create", located);
    return FileHandle(fd, located);
}

// The replacement takes the mode, owner and group of the regular file it replaces, as far as this
// process may set them; in place of anything else it is a new shared file.
void TakeOverPermissions(const FileHandle& file, const std::string& replaced) {
    struct stat old;
    if (lstat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (fchown(file.fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM) RaiseSystemFault("give the old owner to", file.path);
            // Only root may give a file away; others may still keep its group when they belong to it.
            if (fchown(file.fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
                RaiseSystemFault("give the old group to", file.path);
        }
        if (fchmod(file.fd, old.st_mode & 0777) != 0) RaiseSystemFault("set the mode of", file.path);
        return;
    }
    GiveToDirectory(file);
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(file.fd, 0666 & ~mask) != 0) RaiseSystemFault("set the mode of", file.path);
}

// Fills the temporary and puts it in place of `target`; on a failure the temporary is removed and
// the old file stays as it was.
void CompleteReplacement(FileHandle& file, const std::string& target, std::string_view bytes) {
    try {
        WriteAll(file, bytes, "write");
        TakeOverPermissions(file, target);
        if (fsync(file.fd) != 0) RaiseSystemFault("sync", file.path);
        CloseFile(file);
        if (rename(file.path.c_str(), target.c_str()) != 0)
            RaiseSystemFault("rename " + file.path + " to", target);
    } catch (...) {
        unlink(file.path.c_str());
        throw;
    }
}

}  // namespace

std::string LocatePath(std::string_view path) {
    const std::string written = WithSlashes(path);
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

FileHandle OpenForReading(const std::string& path, LinkRule links) {
    return OpenLocated(path, O_RDONLY | LinkFlag(links), "open");
}

FileHandle OpenForUpdate(const std::string& path, LinkRule links) {
    return OpenLocated(path, O_RDWR | LinkFlag(links), "open");
}

void CloseFile(FileHandle& file) {
    if (file.fd < 0) return;
    int fd = file.fd;
    file.fd = -1;
    // Linux releases the descriptor even when close fails, so it is never retried.
    if (close(fd) != 0 && errno != EINTR) RaiseSystemFault("close", file.path);
}

size_t ReadOnceInto(const FileHandle& file, long long offset, char* into, size_t length) {
    for (;;) {
        const ssize_t n = pread(file.fd, into, length, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseSystemFault("read", file.path);
        return static_cast<size_t>(n);
    }
}

// Read into a block and append what came, so a large request costs no zeroed buffer.
std::string ReadAt(const FileHandle& file, long long offset, size_t length) {
    std::string bytes;
    char block[65536];
    while (bytes.size() < length) {
        const long long at = offset + static_cast<long long>(bytes.size());
        const size_t got = ReadOnceInto(file, at, block, std::min(length - bytes.size(), sizeof block));
        if (got == 0) break;
        bytes.append(block, got);
    }
    return bytes;
}

// A write that fails part-way puts the old bytes back (and the old end of the file, when the write
// had grown it), so the region holds its old bytes or its new ones, never a mixture.
void WriteAtOver(const FileHandle& file, long long offset, std::string_view bytes, std::string_view old) {
    // Only a write that may grow the file needs its old end, to cut a part-way growth back.
    off_t end = -1;
    if (old.size() < bytes.size()) {
        struct stat before;
        if (fstat(file.fd, &before) != 0) RaiseSystemFault("look at", file.path);
        end = before.st_size;
    }
    const size_t done = WriteAllOrFail(file, bytes, offset);
    if (done == bytes.size()) return;
    const int reason = errno;
    if (done > 0) {
        WriteAllOrFail(file, old.substr(0, std::min(done, old.size())), offset);
        if (end >= 0 && offset + static_cast<long long>(done) > end) {
            int ignored = ftruncate(file.fd, end);
            (void)ignored;  // the fault reported is the write's
        }
    }
    RaiseWithReason(reason, "write", file.path);
}

void WriteAt(const FileHandle& file, long long offset, std::string_view bytes) {
    WriteAtOver(file, offset, bytes, ReadAt(file, offset, bytes.size()));
}

// Up to `length` bytes: a short last record comes back short, one past the end as "".
std::string ReadRecord(const FileHandle& file, long long number, size_t length) {
    return ReadAt(file, RecordOffset(file, number, length), length);
}

// The whole record in one pwrite (a short one completed), so a reader on another node never sees
// half of it.
void WriteRecord(const FileHandle& file, long long number, std::string_view record) {
    WriteAt(file, RecordOffset(file, number, record.size()), record);
}

void WriteRecordOver(const FileHandle& file, long long number, std::string_view record,
                     std::string_view old) {
    WriteAtOver(file, RecordOffset(file, number, record.size()), record, old);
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

std::string ReadFileStart(const std::string& path, size_t length) {
    FileHandle file = OpenForReading(path);
    std::string bytes = ReadAt(file, 0, length);
    CloseFile(file);
    return bytes;
}

// One byte more than the bound is asked for, to tell a file of exactly `bound` bytes from a longer one.
std::string ReadSmallFile(const std::string& path, size_t bound, LinkRule links) {
    FileHandle file = OpenLocated(path, O_RDONLY | LinkFlag(links), "open");
    std::string bytes = ReadAt(file, 0, bound + 1);
    if (bytes.size() > bound)
        RaiseFault("read " + file.path + ": longer than " + std::to_string(bound) +
                   " bytes, so the file is damaged");
    CloseFile(file);
    return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes, bool durable) {
    FileHandle file = OpenLocated(path, O_WRONLY | O_CREAT | O_TRUNC, "create");
    WriteAll(file, bytes, "write");
    if (durable && fsync(file.fd) != 0) RaiseSystemFault("sync", file.path);
    CloseFile(file);
}

// O_APPEND makes the kernel put each write at the end in one step, so the lines of nodes on one
// machine never mix; the lock orders them on a shared filesystem whose client splits a write. The
// lock goes with the close, which on such a filesystem comes after its client has sent the bytes on.
void AppendToFile(const std::string& path, std::string_view bytes) {
    FileHandle file = OpenOrCreateShared(path, O_WRONLY | O_APPEND, "open for appending");
    LockForAppend(file.fd, file.path);
    if (const int reason = AppendWhole(file.fd, bytes)) RaiseWithReason(reason, "append to", file.path);
    CloseFile(file);
}

void TouchForAppend(const std::string& path) {
    FileHandle file = OpenOrCreateShared(path, O_WRONLY | O_APPEND, "open for appending");
    CloseFile(file);
}

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& temporary) {
    RefuseNul("replace", path);
    RefuseNul("create", temporary);
    const std::string target = LocatePath(path);
    FileHandle file = temporary.empty() ? CreateUniqueTemporary(target) : CreateNamedTemporary(temporary);
    CompleteReplacement(file, target, bytes);
}

void ReplaceOrRewriteFile(const std::string& path, std::string_view bytes) {
    RefuseNul("replace", path);
    const std::string target = LocatePath(path);
    FileHandle file = TryUniqueTemporary(target);
    if (file.fd < 0) {
        const int reason = errno;
        if (reason != EACCES && reason != EPERM) RaiseWithReason(reason, "create", file.path);
        RewriteInPlace(target, bytes);
        return;
    }
    CompleteReplacement(file, target, bytes);
}

bool FileExists(const std::string& path) {
    if (path.find('\0') != std::string::npos) return false;  // names no file
    struct stat info;
    return stat(LocatePath(path).c_str(), &info) == 0;
}

void DeleteFile(const std::string& path) {
    RefuseNul("delete", path);
    std::string located = LocatePath(path);
    if (unlink(located.c_str()) != 0) RaiseSystemFault("delete", located);
}

void RenameFile(const std::string& from, const std::string& to) {
    RefuseNul("rename", from);
    RefuseNul("rename to", to);
    std::string source = LocatePath(from);
    std::string target = LocatePath(to);
    if (rename(source.c_str(), target.c_str()) != 0) RaiseSystemFault("rename " + source + " to", target);
}
