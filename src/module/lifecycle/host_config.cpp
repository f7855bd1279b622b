#include "module/lifecycle/host_config.h"
std::string HostConfigFileName(int) { return ""; }
std::string TimeFileName(int) { return ""; }
void ParseHostConfig(std::string_view, std::string&, std::string&) {}
void ParseTimeLeft(std::string_view, long&, long&) {}
std::string FormatTimeLeft(long, long) { return ""; }
void ReadHostConfig() {}
void ReadTimeLeft() {}
void WriteTimeLeft() {}
