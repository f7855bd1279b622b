// Users and groups by the names the sysop knows them by.
#pragma once

#include <sys/types.h>

#include <string>

// The account's name for the user id, or the id in decimal when no account has it.
std::string UserName(uid_t uid);

// The group's name for the group id, or the id in decimal when no group has it.
std::string GroupName(gid_t gid);
