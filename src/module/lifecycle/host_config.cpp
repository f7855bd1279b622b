#include "module/lifecycle/host_config.h"

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr int NEWS_FILE_RECORD = 2;
constexpr int DATA_PATH_RECORD = 6;

// Record n (from 1) of the host configuration's bytes, trailing blanks cut; "" when the file ends
// before it.
std::string HostRecord(std::string_view bytes, int n) {
    const size_t offset = static_cast<size_t>(n - 1) * HOST_CONFIG_RECORD_LENGTH;
    if (offset >= bytes.size()) return "";
    return TrimRight(bytes.substr(offset, HOST_CONFIG_RECORD_LENGTH));
}

// One number of the time file as its line form writes it: a sign or a blank, digits, a blank.
std::string TimeLine(long n) {
    return (n < 0 ? "" : " ") + std::to_string(n) + " \r\n";
}

}  // namespace

std::string HostConfigFileName(int node) {
    return node == 0 ? "MAZORIA.CFG" : "MAZORIA." + std::to_string(node);
}

std::string TimeFileName(int node) {
    return "TimeLeft." + std::to_string(node);
}

void ParseHostConfig(std::string_view bytes, std::string& newsFile, std::string& dataPath) {
    newsFile = HostRecord(bytes, NEWS_FILE_RECORD);
    dataPath = HostRecord(bytes, DATA_PATH_RECORD);
}

// Items end at a comma or a line end; blanks inside an item separate numbers as well, so "7 30"
// is two numbers just like "7,30" and two lines.
void ParseTimeLeft(std::string_view bytes, long& minutes, long& seconds) {
    long numbers[2] = {};
    int found = 0;
    TextCursor cursor{bytes, 0};
    while (found < 2) {
        const std::string item = ReadTextItem(cursor);  // raises when the file ends first
        size_t start = 0;
        while (found < 2 && start < item.size()) {
            size_t end = item.find(' ', start);
            if (end == std::string::npos) end = item.size();
            if (end > start)
                numbers[found++] = static_cast<long>(WholeValue(item.substr(start, end - start)));
            start = end + 1;
        }
    }
    minutes = numbers[0];
    seconds = numbers[1];
}

std::string FormatTimeLeft(long minutes, long seconds) {
    return TimeLine(minutes) + TimeLine(seconds);
}

bool DataDirectoryFound(const std::string& dataPath) {
    if (dataPath.find('\0') != std::string::npos) return false;  // names no directory at all
    const size_t separator = dataPath.find_last_of("/\\");
    if (separator == std::string::npos) return true;
    return FileExists(dataPath.substr(0, separator + 1));
}

// A missing file reads as no bytes; nothing is created.
std::string ReadHostConfigBytes(const std::string& name) {
    if (!FileExists(name)) return "";
    FileHandle file = OpenForReading(name);
    std::string bytes = ReadAt(file, 0, static_cast<size_t>(DATA_PATH_RECORD) * HOST_CONFIG_RECORD_LENGTH);
    CloseFile(file);
    return bytes;
}

// A missing file, or a short one, leaves the missing records empty.
void ReadHostConfig() {
    ParseHostConfig(ReadHostConfigBytes(HostConfigFileName(visit.NodeNumber)), visit.NewsFile,
                    visit.DataPath);
}

void ReadTimeLeft() {
    const std::string name = TimeFileName(visit.NodeNumber);
    const std::string bytes = ReadSmallFile(name);
    NameFileInFaults(name, [&] { ParseTimeLeft(bytes, visit.minutesLeft, visit.secondsLeft); });
}

// Replaced whole, so a crash or a full disk half-way never leaves the host an empty or cut time
// file; where the node's directory takes no temporary, the file is rewritten in place.
void WriteTimeLeft() {
    ReplaceOrRewriteFile(TimeFileName(visit.NodeNumber),
                         FormatTimeLeft(visit.minutesLeft, visit.secondsLeft));
}
