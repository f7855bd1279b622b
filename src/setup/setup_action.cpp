/*
 * Carries out the action in order: check IGM.DAT, rewrite it, add a fresh install's extras, then
 * report. A RuntimeFault after the rewrite leaves the new list in place.
 */
#include "setup/setup_action.h"

#include "platform/console.h"
#include "platform/fault.h"
#include "setup/module_link.h"
#include "setup/module_list.h"
#include "setup/report.h"
#include "setup/setup_state.h"
#include "setup/shade_log.h"

void RunSetupAction() {
    ConsoleNewLine();  // the output starts below the confirmation prompt
    // CheckModuleList has already shown the error and waited for Enter.
    if (!CheckModuleList(setup.mazoriaDir)) return;
    try {
        bool entryFound = RewriteModuleList(setup.SetupAction, setup.mazoriaDir, setup.denDir);
        // Left without text unless a fresh install fills it, so ShowReport then prints no link
        // line.
        ReportLine link;
        if (setup.SetupAction == SETUP_INSTALL && !entryFound) {
            CreateShadeLog(setup.mazoriaDir);
            link = LinkModuleProgram(setup.denDir);
        }
        ShowReport(setup.SetupAction, entryFound, link);
    } catch (const RuntimeFault& fault) {
        ShowErrorScreen(fault.what());
    }
}
