/*
 * Carries out the confirmed action from the paths in the shared setup state. The list is checked
 * and rewritten, and the first log made, inside one InDirectoryOf call; the extras of a fresh
 * install follow, and the run ends on either the report or the error screen.
 */
#include "setup/setup_action.h"

#include "platform/console.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "setup/directory_work.h"
#include "setup/module_link.h"
#include "setup/module_list.h"
#include "setup/report.h"
#include "setup/setup_state.h"
#include "setup/shade_log.h"

void RunSetupAction() {
    ConsoleNewLine();  // the output starts below the confirmation prompt
    const int action = setup.SetupAction;
    try {
        ErrorText problem;
        bool entryFound = false;
        // IGM.TMP and the log lie beside the list, in the directory the work is pinned to.
        const std::string list = setup.mazoriaDir + "IGM.DAT";
        const std::string reason = InDirectoryOf(list, [&](const DirectoryFile& file) {
            problem = CheckModuleList(file);
            // This leaves only the callback; the message in problem is shown after InDirectoryOf
            // has returned.
            if (!problem.message.empty()) return;
            const std::string prefix = NamePrefix(file.name, std::string_view("IGM.DAT").size());
            entryFound = RewriteModuleList(action, file, prefix + "IGM.TMP", setup.denDir);
            if (action == SETUP_INSTALL && !entryFound) CreateShadeLog(prefix);
        });
        if (!reason.empty()) problem = {"open the directory of " + LocatePath(list) + ": " + reason, ""};
        if (!problem.message.empty()) return ShowErrorScreen(problem.message, problem.detail);
        std::vector<ReportLine> more;
        if (action == SETUP_INSTALL && !entryFound) {
            // Both calls hand back their failures as report lines, so a failed extra does not hide
            // that the module is installed.
            more.push_back(CreateDataShadeLog(setup.mazoriaDir));
            more.push_back(LinkModuleProgram(setup.denDir));
        }
        ShowReport(action, entryFound, more);
    } catch (const RuntimeFault& fault) {
        ShowErrorScreen(fault.what());
    }
}
