// GRAVDEN.EXE in the module's directory: the name by which Mazoria's command line starts the module.
#pragma once

#include <string>

// One line of the report: its colour and its text.
struct ReportLine {
    int fg = 0;
    std::string text;
};

// Makes denDir + "GRAVDEN.EXE" (in that directory, as its owner when run by root) a symbolic link to the
// gravden installed beside the running setup program, unless something of that name is already there (then it
// is left as it is). Returns the report's line saying which; never raises, since the entry in IGM.DAT is
// already in place.
ReportLine LinkModuleProgram(const std::string& denDir);
