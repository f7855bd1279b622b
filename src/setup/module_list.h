// Mazoria's list of installed modules, IGM.DAT: the module's two-line entry added or removed.
#pragma once

#include <string>
#include <string_view>

#include "setup/directory_work.h"

// The entry: the menu line, then the module's directory followed by the command tail.
constexpr std::string_view IGM_MENU_LINE = "`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n";
constexpr std::string_view IGM_COMMAND_TAIL = "GRAVDEN.EXE N*";
// A line is the module's when its upper-cased text holds either key.
constexpr std::string_view IGM_KEY = "GRAVDEN";
constexpr std::string_view IGM_MENU_KEY = "`%G`7R`8AVE `%S`7H`8A";

// The list after an install or uninstall, and whether a line of the module was met.
struct ModuleListEdit {
    std::string newList;      // every line ended by CR LF
    bool entryFound = false;  // a line of the module was in the old list
};

// True when the line belongs to the module (letters a to z upper-cased, nothing else changed).
bool BelongsToModule(std::string_view line);

// The new list from the old one's bytes (lines ended by CR LF or LF). Install copies every line
// and, when none is the module's, appends the entry with `denDir` as the directory; uninstall
// copies every line but the module's.
ModuleListEdit EditModuleList(std::string_view oldList, int action, std::string_view denDir);

// The longest IGM.DAT read: far above any real list of modules; a longer one is damaged.
constexpr size_t IGM_LIST_LIMIT = 16 * 1024 * 1024;

// What the error screen says: its message and, when there is one, a line of detail below it.
struct ErrorText {
    std::string message;  // empty: no error
    std::string detail;
};

// Makes sure IGM.DAT exists in the working directory as a regular file (created empty when it is
// missing) and can be read, never through a symbolic link. Returns what the error screen is to say
// when not, naming the file by `list.fullPath`; the Part's own "not found" line stands only when
// the file is in fact missing.
ErrorText CheckModuleList(const DirectoryFile& list);
// Rewrites the list (IGM.DAT, in the working directory) for the action and shows the already-
// installed or not-found message. The list is read up to IGM_LIST_LIMIT, never through a link; the
// new list goes to `temporary` (IGM.TMP), is flushed to disk and is renamed over the list in one
// step, so the list is always the whole old one or the whole new one. Returns entryFound; raises a
// RuntimeFault naming the file and the reason when a file operation fails.
bool RewriteModuleList(int action, const DirectoryFile& list, const std::string& temporary,
                       const std::string& denDir);
