// A preload library that makes chosen system calls fail, for tests of what the programs leave
// behind when the disk fills up or a device fails. It changes nothing unless GRAVDEN_FAULTS is set.
//
//     GRAVDEN_FAULTS=<call>:<n>[+]:<reason>[/<ms>][:<name>][,<more rules>]
//
// The n-th call of <call> (counted from 1) fails with errno <reason>; with "+", that call and every
// later one. With "/<ms>" the call first waits that many milliseconds (reason 0 only waits), so a
// test can act while a program is in the middle of a write. Only calls on a path that contains <name> count;
// without a name, every call counts, except that calls on descriptors count only for regular files (writes to
// a terminal or a pipe never do). The reason SHORT makes a write take half of its bytes (rounded down)
// instead of failing, and a read give half of the bytes it got (rounded up, so only the end of the file gives
// none). Reasons are errno names (ENOSPC, EIO, EACCES, ...) or numbers.
//
// Calls: write, pwrite, pread, fsync, ftruncate, fallocate (on descriptors), open (the path opened), rename
// (either path), iconv_open (the two code set names, as "<to>/<from>").
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int MAX_RULES = 8;
constexpr int SHORT_TRANSFER = -1;

struct Rule {
    char call[16];
    long n;          // the call that fails, from 1
    bool onward;     // and every later one
    int reason;      // errno, or SHORT_TRANSFER
    long delay;      // milliseconds the failing call waits first
    char name[128];  // part of the path that counts, or empty
    long seen;       // matching calls so far
};

struct Faults {
    bool parsed = false;
    int count = 0;
    Rule rules[MAX_RULES];
};

Faults faults;

int ReasonNamed(const char* name) {
    struct Named {
        const char* name;
        int value;
    };
    static const Named known[] = {{"SHORT", SHORT_TRANSFER}, {"ENOSPC", ENOSPC}, {"EIO", EIO},
                                  {"EACCES", EACCES},        {"EPERM", EPERM},   {"EROFS", EROFS},
                                  {"EDQUOT", EDQUOT},        {"ENOENT", ENOENT}, {"EINVAL", EINVAL},
                                  {"EFBIG", EFBIG}};
    for (const Named& k : known)
        if (strcmp(k.name, name) == 0) return k.value;
    return atoi(name);
}

// Copies the text up to the next ':' or the end of the rule into `out`; returns what follows.
const char* TakeField(const char* text, char* out, size_t size) {
    size_t i = 0;
    while (*text != '\0' && *text != ':' && *text != ',') {
        if (i + 1 < size) out[i++] = *text;
        ++text;
    }
    out[i] = '\0';
    return *text == ':' ? text + 1 : text;
}

void ParseFaults() {
    faults.parsed = true;
    const char* text = getenv("GRAVDEN_FAULTS");
    while (text != nullptr && *text != '\0' && faults.count < MAX_RULES) {
        Rule& rule = faults.rules[faults.count];
        char number[32];
        char reason[32];
        text = TakeField(text, rule.call, sizeof rule.call);
        text = TakeField(text, number, sizeof number);
        text = TakeField(text, reason, sizeof reason);
        text = TakeField(text, rule.name, sizeof rule.name);
        rule.n = atol(number);
        rule.onward = number[0] != '\0' && number[strlen(number) - 1] == '+';
        char* slash = strchr(reason, '/');
        rule.delay = slash != nullptr ? atol(slash + 1) : 0;
        if (slash != nullptr) *slash = '\0';
        rule.reason = ReasonNamed(reason);
        rule.seen = 0;
        if (rule.call[0] != '\0' && rule.n > 0) ++faults.count;
        while (*text != '\0' && *text != ',')
            ++text;
        if (*text == ',') ++text;
    }
}

bool Counts(const Rule& rule, const char* path, const char* otherPath) {
    if (rule.name[0] == '\0') return true;
    return (path != nullptr && strstr(path, rule.name) != nullptr) ||
           (otherPath != nullptr && strstr(otherPath, rule.name) != nullptr);
}

// The reason the rule for this call gives, or 0 when it goes through.
int FaultFor(const char* call, const char* path, const char* otherPath = nullptr) {
    if (!faults.parsed) ParseFaults();
    int reason = 0;
    for (int i = 0; i < faults.count; ++i) {
        Rule& rule = faults.rules[i];
        if (strcmp(rule.call, call) != 0 || !Counts(rule, path, otherPath)) continue;
        ++rule.seen;
        if (rule.seen != rule.n && !(rule.onward && rule.seen > rule.n)) continue;
        if (rule.delay > 0) usleep(static_cast<useconds_t>(rule.delay) * 1000);
        if (reason == 0) reason = rule.reason;
    }
    return reason;
}

// The path a descriptor stands for, or null for anything but a regular file.
const char* PathOf(int fd, char* buffer, size_t size) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, buffer, size - 1);
    if (n < 0) return nullptr;
    buffer[n] = '\0';
    return buffer;
}

int FaultForDescriptor(const char* call, int fd) {
    if (!faults.parsed) ParseFaults();
    if (faults.count == 0) return 0;
    char buffer[4096];
    const char* path = PathOf(fd, buffer, sizeof buffer);
    return path == nullptr ? 0 : FaultFor(call, path);
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

size_t ShortLength(size_t count) {
    return count / 2;
}

int OpenWith(const char* symbol, int dirfd, const char* path, int flags, mode_t mode) {
    int reason = FaultFor("open", path);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    if (dirfd == AT_FDCWD && strcmp(symbol, "open") == 0)
        return Next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
    if (dirfd == AT_FDCWD && strcmp(symbol, "open64") == 0)
        return Next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
    return Next<int (*)(int, const char*, int, ...)>(symbol)(dirfd, path, flags, mode);
}

mode_t ModeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
    int reason = count > 0 ? FaultForDescriptor("write", fd) : 0;
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (reason == SHORT_TRANSFER) return next(fd, buffer, ShortLength(count));
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    return next(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    int reason = count > 0 ? FaultForDescriptor("pwrite", fd) : 0;
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (reason == SHORT_TRANSFER) return next(fd, buffer, ShortLength(count), offset);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    return next(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
    return pwrite(fd, buffer, count, offset);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    int reason = count > 0 ? FaultForDescriptor("pread", fd) : 0;
    static auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    const ssize_t n = next(fd, buffer, count, offset);
    return reason == SHORT_TRANSFER && n > 1 ? (n + 1) / 2 : n;
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    return pread(fd, buffer, count, offset);
}

int fsync(int fd) {
    int reason = FaultForDescriptor("fsync", fd);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    static auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

int ftruncate(int fd, off_t length) {
    int reason = FaultForDescriptor("ftruncate", fd);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    static auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

int ftruncate64(int fd, off_t length) {
    return ftruncate(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    int reason = FaultForDescriptor("fallocate", fd);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    static auto next = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    return next(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
    return fallocate(fd, mode, offset, length);
}

int rename(const char* from, const char* to) {
    int reason = FaultFor("rename", from, to);
    if (reason > 0) {
        errno = reason;
        return -1;
    }
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenWith("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenWith("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenWith("openat64", dirfd, path, flags, mode);
}

iconv_t iconv_open(const char* toCode, const char* fromCode) {
    char names[256];
    snprintf(names, sizeof names, "%s/%s", toCode, fromCode);
    int reason = FaultFor("iconv_open", names);
    if (reason > 0) {
        errno = reason;
        return reinterpret_cast<iconv_t>(-1);
    }
    return Next<iconv_t (*)(const char*, const char*)>("iconv_open")(toCode, fromCode);
}

}  // extern "C"
