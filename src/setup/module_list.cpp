/*
 * Checks, edits and replaces the list of installed modules. CheckModuleList comes first and makes
 * sure the file exists and can be read; RewriteModuleList then reads it whole, has EditModuleList
 * build the new text in memory and puts that in place of the old file. Whether the module was
 * already listed travels back as entryFound, on which the caller bases its further steps.
 */
#include "setup/module_list.h"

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

}  // namespace

bool BelongsToModule(std::string_view line) {
    std::string upper = UpperCase(line);
    // The first key finds the command line, the second the menu line, whose colour codes split the
    // name. Either is enough, so an uninstall also removes half an entry.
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
    // Noted before TouchForAppend, which creates the file; afterwards a missing list could no
    // longer be told from an existing one.
    const bool missing = !PathTaken(list.name);
    try {
        // First of all, whatever stands there must be the regular file itself, not a link.
        if (!missing) {
            FileHandle file = OpenForReading(list.name, REFUSE_LINK);
            CloseFile(file);
        }
    } catch (const RuntimeFault& fault) {
        return {where + fault.what(), ""};
    }
    try {
        TouchForAppend(list.name);
    } catch (const RuntimeFault& fault) {
        if (missing)
            return {"IGM.DAT is not found in the Mazoria directory you specified.", where + fault.what()};
        return {where + fault.what(), ""};
    }
    try {
        // Being able to append does not prove that the file can be read, so it is opened once more
        // for reading.
        FileHandle file = OpenForReading(list.name, REFUSE_LINK);
        CloseFile(file);
        return {};
    } catch (const RuntimeFault& fault) {
        return {where + fault.what(), ""};
    }
}

bool RewriteModuleList(int action, const DirectoryFile& list, const std::string& temporary,
                       const std::string& denDir) {
    SetupPrintLine(7, "");
    ModuleListEdit edit =
        EditModuleList(ReadSmallFile(list.name, IGM_LIST_LIMIT, REFUSE_LINK), action, denDir);
    if (action == SETUP_INSTALL && edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM is already installed! --");
    }
    if (action == SETUP_UNINSTALL && !edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM was not found in IGM.DAT! --");
    }
    // Reached even when nothing was added or removed; the list is then written back with its lines
    // ended by CR LF.
    ReplaceFile(list.name, edit.newList, temporary);
    return edit.entryFound;
}
