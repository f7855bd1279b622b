// The node's host configuration and time file.
#pragma once

#include <string>
#include <string_view>

constexpr int HOST_CONFIG_RECORD_LENGTH = 80;

std::string HostConfigFileName(int node);  // MAZORIA.CFG for node 0, else MAZORIA.<n>
std::string TimeFileName(int node);        // TimeLeft.<n>

// Records 2 (news file) and 6 (data directory) from the file's bytes, trailing blanks cut;
// missing records read as empty text.
void ParseHostConfig(std::string_view bytes, std::string& newsFile, std::string& dataPath);
// The two numbers of a time file; raises a RuntimeFault when it ends before two.
void ParseTimeLeft(std::string_view bytes, long& minutes, long& seconds);
// The two lines: sign or blank, digits, blank, CR LF.
std::string FormatTimeLeft(long minutes, long seconds);

// Whether the directory that the data path's files lie in exists: the path up to its last
// separator, the current directory when it has none.
bool DataDirectoryFound(const std::string& dataPath);

// The records the module reads (1 to 6) of the named file; "" when it is missing.
std::string ReadHostConfigBytes(const std::string& name);

void ReadHostConfig();
void ReadTimeLeft();
void WriteTimeLeft();
