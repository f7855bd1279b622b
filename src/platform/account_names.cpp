/*
 * Asks the system's account database through reentrant calls, each filling a local buffer.
 */
#include "platform/account_names.h"

#include <grp.h>
#include <pwd.h>

#include <vector>

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown id also returns 0, but leaves found null.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return entry.pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    // The group's member list must fit here besides its name.
    std::vector<char> buffer(65536);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return entry.gr_name;
    return std::to_string(gid);
}
