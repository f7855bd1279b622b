#include "setup/shade_log.h"

#include "platform/fault.h"
#include "platform/files.h"

namespace {

// A log that can be read from. A directory of that name opens here but reads nothing (DOS would
// not open it at all), so it counts as missing and its creation fails on the error screen.
bool ShadeLogOpens(const std::string& path) {
    try {
        FileHandle file = OpenForReading(path);
        ReadAt(file, 0, 1);
        CloseFile(file);
        return true;
    } catch (const RuntimeFault&) {
        return false;
    }
}

}  // namespace

std::string ShadeLogHeading() {
    std::string heading;
    for (std::string_view line :
         {SHADELOG_RULE, SHADELOG_TITLE, SHADELOG_RULE, std::string_view("   "), SHADELOG_FIRST_ENTRY}) {
        heading += line;
        heading += "\r\n";
    }
    return heading;
}

void CreateShadeLog(const std::string& mazoriaDir) {
    std::string path = mazoriaDir + "SHADELOG.DAT";
    if (ShadeLogOpens(path)) return;
    ReplaceFile(path, ShadeLogHeading());  // a log that cannot be read is replaced, as emptying it would
}
