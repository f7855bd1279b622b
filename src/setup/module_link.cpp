/*
 * Tries to place the GRAVDEN.EXE link and turns the outcome into a report line, coloured 10 when
 * made, 13 when left alone and 12 when not made.
 */
#include "setup/module_link.h"

#include "platform/files.h"
#include "platform/program_link.h"

ReportLine LinkModuleProgram(const std::string& denDir) {
    const std::string path = LocatePath(denDir + "GRAVDEN.EXE");
    // Tested first, so a taken name is reported even when no gravden program is found.
    if (PathTaken(path)) return {13, "     -- GRAVDEN.EXE is already there and is left as it is. --"};
    const std::string program = ProgramBeside("gravden");
    if (program.empty() || !FileExists(program)) {
        return {12, "     -- GRAVDEN.EXE is not made: no gravden beside gravden-setup. --"};
    }
    const std::string reason = TryMakeSymbolicLink(program, path);
    if (!reason.empty()) return {12, "     -- GRAVDEN.EXE is not made: " + reason + ". --"};
    return {10, "     -- GRAVDEN.EXE now starts " + program + ". --"};
}
