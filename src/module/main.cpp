// GRAVDEN N<node>: the module program.
#include <string_view>

#include "module/lifecycle/check.h"
#include "module/lifecycle/startup.h"
#include "platform/program_info.h"
#include "platform/standard_descriptors.h"

namespace {

// Picks one of three ways to run from the command line: an answer about the program itself, the
// check of a node's directory, or a caller's visit. The tests in main run in that order and the
// first match returns, so a visit is what remains when nothing else claimed the arguments.
constexpr const char* USAGE =
    "Usage: gravden N<node>\n"
    "       gravden --check N<node>\n"
    "       gravden --help | --version\n"
    "\n"
    "Grave Shade's Den, an add-on adventure for Mazoria. Mazoria starts it in its\n"
    "own directory, which holds the node's MAZORIA, MODEM and TimeLeft files, with\n"
    "the node number after N (N0 for a single-node board). A visit's exit status\n"
    "is always 0.\n"
    "\n"
    "  --check N<node>  run in the node's directory as the node's user, before the\n"
    "                   first caller: reads every file the node uses and says, one\n"
    "                   line per check, what holds and what to mend; changes nothing.\n"
    "                   Exit status 0 when all hold, 1 otherwise.\n"
    "\n"
    "Environment:\n"
    "  GRAVDEN_COM1..GRAVDEN_COM4  serial devices of ports 1-4 (/dev/ttyS0-3)\n"
    "  GRAVDEN_TELNET   0: no telnet handling; 1: double 255 on any line\n"
    "  GRAVDEN_CHARSET  UTF-8 (or UTF8): the caller's line carries UTF-8 (default\n"
    "                   CP437)\n"
    "  GRAVDEN_LOG      a file that every diagnosis is appended to (in place of\n"
    "                   GRAVDEN.LOG where no system log listens)\n"
    "\n"
    "See gravden(6).\n";

}  // namespace

int main(int argc, char** argv) {
    // Comes first because a file or port opened while a standard descriptor is closed would take
    // its number, and ordinary output would then land in it.
    if (!StandardDescriptorsFill()) return 0;  // nothing touched, as every end of the module
    if (AnswerProgramInfo(argc, argv, "gravden", USAGE)) return 0;
    // Only the first argument selects the check: "--check N3" runs it, while "N3 --check" starts a
    // visit on node 3. The argc test keeps string_view from being built on a null argv[1].
    if (argc >= 2 && std::string_view(argv[1]) == "--check") return RunCheck(argc, argv);
    return RunModuleProgram(argc, argv);
}
