#include "platform/text_codec.h"
#include <map>
const std::string& Cp437(std::string_view utf8) { static std::map<std::string, std::string> m; auto s = std::string(utf8); return m.emplace(s, s).first->second; }
std::string Utf8FromCp437(std::string_view cp437) { return std::string(cp437); }
char32_t CodePointFromCp437(unsigned char byte) { return byte; }
