/*
 * Finds the module's lines in IGM.DAT and rewrites the list with or without them. EditModuleList
 * works on text alone, and the two functions after it do the file work. CheckModuleList turns a
 * file fault into an error screen and false, while RewriteModuleList lets faults reach its caller.
 */
#include "setup/module_list.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "setup/report.h"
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
    // Only letters change, so "`7r`8ave" becomes "`7R`8AVE"; both keys must therefore be written
    // in capitals.
    std::string upper = UpperCase(line);
    return upper.find(IGM_KEY) != std::string::npos || upper.find(IGM_MENU_KEY) != std::string::npos;
}

ModuleListEdit EditModuleList(std::string_view oldList, int action, std::string_view denDir) {
    ModuleListEdit edit;
    for (const std::string& line : SplitLines(oldList)) {
        bool dropLine = false;
        if (BelongsToModule(line)) {
            edit.entryFound = true;
            // The loop goes on after a match, so repeated or scattered entries are all dropped.
            dropLine = action == SETUP_UNINSTALL;
        }
        if (!dropLine) AppendLine(edit.newList, line);
    }
    // One matching line is enough to block the append, even a command line whose menu line is
    // gone.
    if (action == SETUP_INSTALL && !edit.entryFound) {
        AppendLine(edit.newList, IGM_MENU_LINE);
        // No separator is put in: "/bbs/gsd" gives "/bbs/gsdGRAVDEN.EXE N*".
        AppendLine(edit.newList, std::string(denDir) + std::string(IGM_COMMAND_TAIL));
    }
    return edit;
}

bool CheckModuleList(const std::string& mazoriaDir) {
    std::string list = mazoriaDir + "IGM.DAT";
    try {
        TouchForAppend(list);
        FileHandle file = OpenForReading(list);
        CloseFile(file);
        return true;
    } catch (const RuntimeFault&) {
        ShowErrorScreen("IGM.DAT is not found in the Mazoria directory you specified.");
        return false;
    }
}

bool RewriteModuleList(int action, const std::string& mazoriaDir, const std::string& denDir) {
    std::string list = mazoriaDir + "IGM.DAT";
    std::string temporary = mazoriaDir + "IGM.TMP";
    SetupPrintLine(7, "");
    ModuleListEdit edit = EditModuleList(ReadWholeFile(list), action, denDir);
    if (action == SETUP_INSTALL && edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM is already installed! --");
    }
    if (action == SETUP_UNINSTALL && !edit.entryFound) {
        SetupPrintLine(13, "     -- Grave Shade's Den IGM was not found in IGM.DAT! --");
    }
    // This runs even when no line was added or dropped; lines that ended in LF alone then come
    // back with CR LF.
    ReplaceFile(list, edit.newList, temporary);
    return edit.entryFound;
}
