// File work in one directory, pinned and done with the identity of the directory's owner.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

// A file as the work in its directory sees it.
struct DirectoryFile {
    std::string name;       // its name in the working directory
    std::string directory;  // the directory as typed (the current one by its full path), for the sysop
};

// Runs `work` in the directory that holds `path` (a program path: backslashes are separators, a
// missing name is looked up in any letter case), handing it the file's name there. The directory
// is opened once and made the working directory for the work, so nothing moved into its place
// meanwhile is worked in; the old working directory comes back afterwards.
//
// Run by root in a directory another user owns, the work runs with that user's effective user,
// group and supplementary groups (those of the account, or the directory's group alone for an id
// without one), so the kernel allows each open only as it would for that user, and root's own
// identity comes back afterwards.
//
// `namedBy`, when given, is the directory of the file that named this one (MAZORIA.CFG naming the
// data directory): when another user than root owns that, root works as that user instead, so a
// file a user wrote never has root write where that user could not.
//
// Returns "" once the work has run, else the system's reason that the directory could not be
// worked in (the work has not run). A RuntimeFault the work raises comes out with the directory
// in front of its text ("maz: write IGM.TMP: No space left on device").
std::string InDirectoryOf(const std::string& path, const std::function<void(const DirectoryFile& file)>& work,
                          const struct stat* namedBy = nullptr);

// The name with its last `length` characters cut: what a plain prefix put in front of a file's name
// ("maz" for mazIGM.DAT), so the files beside it are named alike.
std::string NamePrefix(const std::string& name, size_t length);
