#include "module/hostdata/name_list.h"
std::string NameListValue(std::string_view) { return ""; }
std::string FindGameName(std::string_view, std::string_view) { return ""; }
std::string LookupGameName(const std::string&) { return ""; }
