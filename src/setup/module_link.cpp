/*
 * Puts a symbolic link named GRAVDEN.EXE into the module's directory and turns the outcome into
 * one coloured report line. The program's path is worked out first; the rest runs inside
 * InDirectoryOf, whose callback fills in the line.
 */
#include "setup/module_link.h"

#include "platform/files.h"
#include "platform/program_link.h"
#include "setup/directory_work.h"

ReportLine LinkModuleProgram(const std::string& denDir) {
    // Known before the work in the module's directory: another user's identity may not read
    // /proc/self/exe.
    const std::string program = ProgramBeside("gravden");
    const bool programThere = !program.empty() && FileExists(program);
    ReportLine line;
    const std::string reason = InDirectoryOf(denDir + "GRAVDEN.EXE", [&](const DirectoryFile& exe) {
        // Tested first, so an existing entry is reported as such even when the program itself is
        // missing.
        if (PathTaken(exe.name)) {
            line = {13, "     -- GRAVDEN.EXE is already there and is left as it is. --"};
        } else if (!programThere) {
            line = {12, "     -- GRAVDEN.EXE is not made: no gravden beside gravden-setup. --"};
        } else {
            const std::string failed = TryMakeSymbolicLink(program, exe.name);
            line = failed.empty() ? ReportLine{10, "     -- GRAVDEN.EXE now starts " + program + ". --"}
                                  : ReportLine{12, "     -- GRAVDEN.EXE is not made: " + failed + ". --"};
        }
    });
    // A reason from InDirectoryOf takes precedence over whatever line holds.
    if (!reason.empty()) return {12, "     -- GRAVDEN.EXE is not made: " + reason + ". --"};
    return line;
}
