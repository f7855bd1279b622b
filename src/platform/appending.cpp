#include "platform/appending.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault.h"

namespace {

constexpr long FIRST_STEP_NANOSECONDS = 1000000;  // the first pause between two tries: 1 ms
constexpr long LAST_STEP_NANOSECONDS = 10000000;  // the pause doubles up to 10 ms

struct AppendingState {
    void (*waitCheck)() = nullptr;  // called between the tries of a lock wait
    int lockCommand = F_OFD_SETLK;  // F_SETLK once the system has refused open file description locks
};

AppendingState appending;

// One try at the lock; false with errno set when it is not had.
bool TryLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = APPEND_LOCK_OFFSET;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, appending.lockCommand, &lock) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EINVAL || appending.lockCommand == F_SETLK) return false;
        appending.lockCommand = F_SETLK;  // a kernel before open file description locks
    }
}

void PauseNanoseconds(long nanoseconds) {
    timespec pause{0, nanoseconds};
    nanosleep(&pause, nullptr);  // a signal ends it early; the caller's loop looks again
}

// Whether the file has room for `length` more bytes: within the process's file size limit, and,
// where the filesystem can reserve space, blocks set aside past the end (the file's size stays as
// it is). Returns 0, or the reason there is no room; a filesystem that cannot reserve leaves it to
// the write.
int Reserve(int fd, size_t length) {
    struct stat info;
    if (fstat(fd, &info) != 0) return 0;
    const off_t start = info.st_size;
    const off_t end = start + static_cast<off_t>(length);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(end) > limit.rlim_cur)
        return EFBIG;
    for (;;) {
        if (fallocate(fd, FALLOC_FL_KEEP_SIZE, start, static_cast<off_t>(length)) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return errno;
        return 0;
    }
}

// Bytes of one append that went down in one write: where they stand and how many.
struct Piece {
    off_t start;
    off_t length;
};

// Writes all bytes at the end, one write and more only after a short one. Returns how many were
// written before a failure (errno set), or the whole size. Every short write is noted in `pieces`
// (another writer's bytes may fall between two of them), so a failure knows each piece it left.
size_t WriteAtEnd(int fd, std::string_view bytes, std::vector<Piece>& pieces) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t rest = bytes.size() - done;
        const ssize_t n = write(fd, bytes.data() + done, rest);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // a regular file that takes nothing is full
        if (n <= 0) return done;
        done += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < rest) pieces.push_back({lseek(fd, 0, SEEK_CUR) - n, n});
    }
    return done;
}

// Overwrites the piece in place with blanks that end in CR LF, so it is no torn line. On an
// append-mode descriptor a positioned write would go to the end, so append mode is put off first.
void Blank(int fd, const Piece& piece) {
    std::string blanks(static_cast<size_t>(piece.length), ' ');
    if (piece.length >= 2) blanks.replace(blanks.size() - 2, 2, "\r\n");
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0) return;
    [[maybe_unused]] ssize_t n = pwrite(fd, blanks.data(), blanks.size(), piece.start);
}

// Takes back what a failed append wrote, from its last piece to its first: a piece that is still
// the end of the file is cut off; one that another writer (who took no lock) appended behind is
// blanked, and their bytes stay. Failures here have nowhere to go: the reason reported is the
// write's.
void TakeBack(int fd, const std::vector<Piece>& pieces) {
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        struct stat info;
        if (piece->start < 0) continue;
        if (fstat(fd, &info) == 0 && info.st_size == piece->start + piece->length &&
            ftruncate(fd, piece->start) == 0)
            continue;
        Blank(fd, *piece);
    }
}

}  // namespace

void LockForAppend(int fd, const std::string& path) {
    const double deadline = MonotonicSeconds() + APPEND_LOCK_SECONDS;
    long step = FIRST_STEP_NANOSECONDS;
    while (!TryLock(fd)) {
        if (errno != EAGAIN && errno != EACCES) RaiseSystemFault("lock for appending", path);
        if (MonotonicSeconds() >= deadline)
            RaiseFault("lock for appending " + path + ": held by another process for " +
                       std::to_string(static_cast<int>(APPEND_LOCK_SECONDS)) + " seconds");
        if (appending.waitCheck != nullptr) appending.waitCheck();
        PauseNanoseconds(step);
        step = std::min(step * 2, LAST_STEP_NANOSECONDS);
    }
}

void SetAppendWaitCheck(void (*check)()) {
    appending.waitCheck = check;
}

int AppendWhole(int fd, std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (const int reason = Reserve(fd, bytes.size())) return reason;
    std::vector<Piece> pieces;
    if (WriteAtEnd(fd, bytes, pieces) == bytes.size()) return 0;
    const int reason = errno;
    TakeBack(fd, pieces);
    return reason;
}

void AppendingResetForTest() {
    appending = AppendingState{};
}
