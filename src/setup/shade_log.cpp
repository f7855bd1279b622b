#include "setup/shade_log.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/program_link.h"
#include "setup/directory_work.h"
#include "setup/module_link.h"

namespace {

constexpr size_t HOST_RECORD_LENGTH = 80;
constexpr size_t DATA_PATH_RECORD = 6;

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

bool CreateShadeLog(const std::string& directory) {
    std::string path = directory + "SHADELOG.DAT";
    if (ShadeLogOpens(path)) return false;
    ReplaceFile(path, ShadeLogHeading());  // a log that cannot be read is replaced, as emptying it would
    return true;
}

std::string HostDataPath(std::string_view config) {
    const size_t offset = (DATA_PATH_RECORD - 1) * HOST_RECORD_LENGTH;
    if (offset >= config.size()) return "";
    std::string_view value = config.substr(offset, HOST_RECORD_LENGTH);
    const size_t end = value.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1));
}

ReportLine CreateDataShadeLog(const std::string& mazoriaDir) {
    std::string dataPath;
    struct stat mazoria {};
    try {
        InDirectoryOf(mazoriaDir + "MAZORIA.CFG", [&](const DirectoryFile& config) {
            if (stat(".", &mazoria) != 0) RaiseSystemFault("look at", ".");
            if (!PathTaken(config.name)) return;
            FileHandle file = OpenForReading(config.name);
            dataPath = HostDataPath(ReadAt(file, 0, DATA_PATH_RECORD * HOST_RECORD_LENGTH));
            CloseFile(file);
            // The module reads a relative data directory from the Mazoria directory, where it runs.
            std::replace(dataPath.begin(), dataPath.end(), '\\', '/');
            if (!dataPath.empty() && dataPath[0] != '/') dataPath = config.directory + "/" + dataPath;
        });
    } catch (const RuntimeFault& fault) {
        return {12, "     -- SHADELOG.DAT is not made in the data directory: " + std::string(fault.what()) +
                        ". --"};
    }
    if (dataPath.empty()) return {};
    const std::string log = dataPath + "SHADELOG.DAT";
    bool made = false;
    std::string reason;
    try {
        reason = InDirectoryOf(
            log,
            [&](const DirectoryFile& file) {
                struct stat data {};
                if (stat(".", &data) != 0) RaiseSystemFault("look at", ".");
                if (data.st_dev == mazoria.st_dev && data.st_ino == mazoria.st_ino) return;
                made = CreateShadeLog(NamePrefix(file.name, std::string_view("SHADELOG.DAT").size()));
            },
            &mazoria);
    } catch (const RuntimeFault& fault) {
        // The fault names the directory already.
        return {12, "     -- SHADELOG.DAT is not made in the data directory: " + std::string(fault.what()) +
                        ". --"};
    }
    if (!reason.empty())
        return {12, "     -- SHADELOG.DAT is not made in the data directory " + LocatePath(dataPath) + ": " +
                        reason + ". --"};
    if (!made) return {};
    return {10, "     -- SHADELOG.DAT is made in the data directory too: " + LocatePath(log) + ". --"};
}
