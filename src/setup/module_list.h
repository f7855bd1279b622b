// Mazoria's list of installed modules, IGM.DAT: the module's two-line entry added or removed.
#pragma once

#include <string>
#include <string_view>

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

// Makes sure mazoriaDir + "IGM.DAT" exists (created empty when missing) and can be read. On failure
// shows the error screen, waits for Enter and returns false.
bool CheckModuleList(const std::string& mazoriaDir);

// Rewrites IGM.DAT for the action and shows the already-installed or not-found message. The new
// list goes to IGM.TMP, is flushed to disk and is renamed over IGM.DAT in one step, so IGM.DAT is
// always the whole old list or the whole new one. Returns entryFound; raises a RuntimeFault naming
// the file and the reason when a file operation fails.
bool RewriteModuleList(int action, const std::string& mazoriaDir, const std::string& denDir);
