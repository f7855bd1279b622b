// gravden-setup: the sysop's installer for the module.
#include <exception>
#include <string>

#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/program_info.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "setup/menu.h"
#include "setup/path_screen.h"
#include "setup/setup_action.h"
#include "setup/setup_state.h"

namespace {

constexpr const char* USAGE =
    "Usage: gravden-setup\n"
    "       gravden-setup --help | --version\n"
    "\n"
    "The installer of Grave Shade's Den, run at the console: choose Install or\n"
    "Un-Install and type Mazoria's directory and the module's directory, each with\n"
    "a trailing /. Install adds the module to IGM.DAT, creates SHADELOG.DAT (also\n"
    "in the data directory that MAZORIA.CFG names) and links GRAVDEN.EXE in the\n"
    "module's directory to the gravden installed beside gravden-setup. Un-Install\n"
    "removes the module from IGM.DAT. Keys: A, B, C or the arrows and Enter; the\n"
    "digits are no shortcuts. Run by root, the work in a directory another user\n"
    "owns is done as that user.\n"
    "\n"
    "Environment:\n"
    "  GRAVDEN_LOG  a file that every diagnosis is also appended to\n"
    "\n"
    "See gravden-setup(6).\n";

// The title screen, the path screen and the action, over and over until the sysop leaves.
[[noreturn]] void RunSetup() {
    for (;;) {
        DrawTitleScreen();
        int choice = PickMenuItem(3, 9);
        if (choice == SETUP_CANCELLED || choice == SETUP_EXIT) EndSetup();
        setup.SetupAction = choice;
        AskPaths();
        RunSetupAction();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!StandardDescriptorsFill()) return 1;
    if (AnswerProgramInfo(argc, argv, "gravden-setup", USAGE)) return 0;
    DiagnosisSetProgram("gravden-setup");
    SignalsInstall();
    ConsoleReset();
    // The sysop's keys can come from nowhere else: without a terminal the menu would wait forever.
    // Standard error stays the sysop's terminal, so diagnoses go there once the view is stopped.
    if (!ConsoleViewStart(0, 1)) {
        DiagnosisReport("gravden-setup: standard input and output must be the sysop's terminal");
        return 1;
    }
    int status = 0;
    try {
        RunSetup();
    } catch (const SetupEnded&) {
    } catch (const std::exception& fault) {
        ConsoleViewStop();
        DiagnosisReport(std::string("gravden-setup: ") + fault.what());
        status = 1;
    }
    ConsoleViewStop();
    return status;
}
