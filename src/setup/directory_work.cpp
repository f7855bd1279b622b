#include "setup/directory_work.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"

namespace {

// An effective identity: user, group and supplementary groups.
struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// The identity of the directory's owner as an account has it; an id without an account gets the
// directory's group alone, the one group it is known to have been given.
Identity OwnerIdentity(const struct stat& directory) {
    Identity owner{directory.st_uid, directory.st_gid, {directory.st_gid}};
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(directory.st_uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return owner;
    owner.gid = entry.pw_gid;
    int count = 64;
    owner.groups.assign(static_cast<size_t>(count), 0);
    if (getgrouplist(entry.pw_name, entry.pw_gid, owner.groups.data(), &count) < 0) {
        owner.groups.assign(static_cast<size_t>(count), 0);
        if (getgrouplist(entry.pw_name, entry.pw_gid, owner.groups.data(), &count) < 0) count = 0;
    }
    owner.groups.resize(static_cast<size_t>(count));
    if (owner.groups.empty()) owner.groups.push_back(entry.pw_gid);
    return owner;
}

Identity CurrentIdentity() {
    Identity now{geteuid(), getegid(), {}};
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        now.groups.resize(static_cast<size_t>(count));
        const int got = getgroups(count, now.groups.data());
        now.groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    return now;
}

// Groups first, then the group, then the user: once the user is not root the rest could not change.
bool TakeIdentity(const Identity& to) {
    return setgroups(to.groups.size(), to.groups.data()) == 0 && setegid(to.gid) == 0 && seteuid(to.uid) == 0;
}

// Back to root's own identity: the user first, since only root may change the groups. Going on
// with another's identity would be worse than stopping, so a failure ends the program.
void RestoreIdentity(const Identity& root) {
    if (seteuid(root.uid) != 0 || setegid(root.gid) != 0 ||
        setgroups(root.groups.size(), root.groups.data()) != 0)
        throw std::runtime_error(std::string("cannot take root's identity back: ") + std::strerror(errno));
}

void ReturnTo(int directoryFd) {
    if (fchdir(directoryFd) != 0)
        throw std::runtime_error(std::string("cannot go back to the working directory: ") +
                                 std::strerror(errno));
}

// A located path's directory ("." for a bare name) and the name in it.
DirectoryFile SplitLocated(const std::string& located) {
    const size_t slash = located.rfind('/');
    if (slash == std::string::npos) return {located, "."};
    return {std::string(located, slash + 1), std::string(located, 0, slash == 0 ? 1 : slash)};
}

// The open directory's full path, for diagnoses.
std::string FullPathOfWorkingDirectory(const std::string& fallback) {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) != nullptr ? std::string(here) : fallback;
}

}  // namespace

std::string NamePrefix(const std::string& name, size_t length) {
    return name.size() > length ? name.substr(0, name.size() - length) : "";
}

std::string InDirectoryOf(const std::string& path, const std::function<void(const DirectoryFile& file)>& work,
                          const struct stat* namedBy) {
    const DirectoryFile parts = SplitLocated(LocatePath(path));
    const std::string& directory = parts.directory;
    const std::string& name = parts.name;
    const int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (here < 0) return std::strerror(errno);
    const int there = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (there < 0 || fstat(there, &info) != 0 || fchdir(there) != 0) {
        const std::string reason = std::strerror(errno);
        if (there >= 0) close(there);
        close(here);
        return reason;
    }
    close(there);
    // Named as the sysop typed it; the current directory by its full path.
    const std::string shown = directory == "." ? FullPathOfWorkingDirectory(directory) : directory;
    const struct stat& owner = namedBy != nullptr && namedBy->st_uid != 0 ? *namedBy : info;
    const bool asOwner = geteuid() == 0 && owner.st_uid != 0;
    const Identity root = CurrentIdentity();
    auto leave = [&] {
        if (asOwner) RestoreIdentity(root);
        ReturnTo(here);
        close(here);
    };
    if (asOwner && !TakeIdentity(OwnerIdentity(owner))) {
        const std::string reason =
            std::string("cannot take the identity of its owner: ") + std::strerror(errno);
        leave();
        return reason;
    }
    std::string fault;
    try {
        work(DirectoryFile{name, shown});
    } catch (const RuntimeFault& raised) {
        fault = shown + ": " + raised.what();
    } catch (...) {
        leave();
        throw;
    }
    leave();
    if (!fault.empty()) RaiseFault(fault);
    return "";
}
