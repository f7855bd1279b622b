// The module's log book, SHADELOG.DAT, as the setup program creates it.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view SHADELOG_RULE =
    "`8=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";  // "=-" 36 times
constexpr std::string_view SHADELOG_TITLE = "`%                               The ShadeLog";
constexpr std::string_view SHADELOG_FIRST_ENTRY =
    "`0 Dr. Voskin      - `9Seek out the Grave Shade and beware, for she is EVIL.";

// The five heading lines of a new log, each ended by CR LF.
std::string ShadeLogHeading();

// Creates mazoriaDir + "SHADELOG.DAT" with its heading unless a log can already be opened there,
// which is then left unchanged. Raises a RuntimeFault when the new log cannot be written.
void CreateShadeLog(const std::string& mazoriaDir);
