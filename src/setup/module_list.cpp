#include "setup/module_list.h"

#include <sys/stat.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/program_link.h"
#include "platform/text_file.h"
#include "setup/setup_print.h"
#include "setup/setup_state.h"

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

void AppendLine(std::string& list, std::string_view line) {
    list += line;
    list += "\r\n";
}

// The list's bytes, from the regular file at the name itself: a link, or anything put there
// between the look and the open, is refused rather than read. A list past IGM_LIST_LIMIT is damaged.
std::string ReadModuleList(const std::string& name) {
    struct stat looked {};
    if (lstat(name.c_str(), &looked) != 0) RaiseSystemFault("look at", name);
    FileHandle file = OpenForReading(name);
    struct stat opened {};
    if (fstat(file.fd, &opened) != 0) RaiseSystemFault("look at", name);
    if (!S_ISREG(looked.st_mode) || opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino)
        RaiseFault(name + " is no longer the regular file setup looked at; nothing was changed");
    std::string bytes;
    while (bytes.size() <= IGM_LIST_LIMIT && ReadOnceAt(file, static_cast<long long>(bytes.size()),
                                                        IGM_LIST_LIMIT + 1 - bytes.size(), bytes) > 0) {
    }
    if (bytes.size() > IGM_LIST_LIMIT)
        RaiseFault(name + " is damaged: it is longer than " + std::to_string(IGM_LIST_LIMIT / (1024 * 1024)) +
                   " MB, far more than any list of modules");
    CloseFile(file);
    return bytes;
}

}  // namespace

bool BelongsToModule(std::string_view line) {
    std::string upper = UpperCase(line);
    return upper.find(IGM_KEY) != std::string::npos || upper.find(IGM_MENU_KEY) != std::string::npos;
}

ModuleListEdit EditModuleList(std::string_view oldList, int action, std::string_view denDir) {
    ModuleListEdit edit;
    for (const std::string& line : SplitLines(oldList)) {
        bool dropLine = false;
        if (BelongsToModule(line)) {
            edit.entryFound = true;
            dropLine = action == SETUP_UNINSTALL;
        }
        if (!dropLine) AppendLine(edit.newList, line);
    }
    if (action == SETUP_INSTALL && !edit.entryFound) {
        AppendLine(edit.newList, IGM_MENU_LINE);
        AppendLine(edit.newList, std::string(denDir) + std::string(IGM_COMMAND_TAIL));
    }
    return edit;
}

ErrorText CheckModuleList(const DirectoryFile& list) {
    const std::string where = list.directory + ": ";
    const std::string kind = NotRegularKind(list.name);
    if (!kind.empty())
        return {where + list.name + " is " + kind + ", not a regular file; setup edits only a regular one",
                ""};
    const bool missing = !PathTaken(list.name);
    try {
        TouchForAppend(list.name);
    } catch (const RuntimeFault& fault) {
        if (missing)
            return {"IGM.DAT is not found in the Mazoria directory you specified.", where + fault.what()};
        return {where + fault.what(), ""};
    }
    try {
        FileHandle file = OpenForReading(list.name);
        CloseFile(file);
        return {};
    } catch (const RuntimeFault& fault) {
        return {where + fault.what(), ""};
    }
}

bool RewriteModuleList(int action, const DirectoryFile& list, const std::string& temporary,
                       const std::string& denDir) {
    SetupPrintLine(7, "");
    ModuleListEdit edit = EditModuleList(ReadModuleList(list.name), action, denDir);
    if (action == SETUP_INSTALL && edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM is already installed! --");
    }
    if (action == SETUP_UNINSTALL && !edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM was not found in IGM.DAT! --");
    }
    ReplaceFile(list.name, edit.newList, temporary);
    return edit.entryFound;
}
