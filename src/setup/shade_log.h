// The module's log book, SHADELOG.DAT, as the setup program creates it.
#pragma once

#include <string>
#include <string_view>

#include "setup/module_link.h"

constexpr std::string_view SHADELOG_RULE =
    "`8=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";  // "=-" 36 times
constexpr std::string_view SHADELOG_TITLE = "`%                               The ShadeLog";
constexpr std::string_view SHADELOG_FIRST_ENTRY =
    "`0 Dr. Voskin      - `9Seek out the Grave Shade and beware, for she is EVIL.";

// The five heading lines of a new log, each ended by CR LF.
std::string ShadeLogHeading();

// Creates directory + "SHADELOG.DAT" with its heading unless a log can already be opened there,
// which is then left unchanged; true when it made one. Raises a RuntimeFault when the new log
// cannot be written.
bool CreateShadeLog(const std::string& directory);

// Record 6 of the bytes of a host configuration (MAZORIA.CFG, 80-byte records): Mazoria's data
// directory, trailing blanks cut; "" when the bytes end before it.
std::string HostDataPath(std::string_view config);

// The log where the module reads it: when mazoriaDir + "MAZORIA.CFG" names a data directory other
// than the Mazoria directory and that directory has no log, creates one there too. Returns the
// report's line saying what was done (no text when nothing was to be done); never raises, since
// the install is already in place.
ReportLine CreateDataShadeLog(const std::string& mazoriaDir);
