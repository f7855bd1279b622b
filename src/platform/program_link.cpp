/*
 * Builds paths next to the running program, tests whether a path is occupied and creates symbolic
 * links, reporting failure through return values.
 */
#include "platform/program_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

std::string ProgramBeside(std::string_view name) {
    char own[PATH_MAX];
    // readlink writes no terminating zero, so the returned length alone marks where the path ends.
    ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) return {};
    std::string path(own, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1) + std::string(name);
}

bool PathTaken(const std::string& path) {
    struct stat info;
    // lstat looks at a link itself, where stat would fail on a dangling one.
    return lstat(path.c_str(), &info) == 0;
}

std::string TryMakeSymbolicLink(const std::string& target, const std::string& path) {
    if (symlink(target.c_str(), path.c_str()) == 0) return {};
    return std::strerror(errno);
}
