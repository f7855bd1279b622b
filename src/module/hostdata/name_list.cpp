#include "module/hostdata/name_list.h"

#include "module/common/text.h"
#include "module/hostdata/player_record.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text_file.h"

std::string NameListValue(std::string_view line) {
    const size_t mark = line.find('~');
    if (mark == std::string_view::npos) return "";
    return Trim(line.substr(mark + 1)).substr(0, static_cast<size_t>(NAME_FIELD.width));
}

// Lines are compared in file order and the first match wins; a line without a key before it is a
// broken list, not a caller who is missing.
std::string FindGameName(std::string_view bytes, std::string_view key) {
    const std::string wanted = UpperCase(key);
    TextCursor cursor{bytes, 0};
    while (!TextAtEnd(cursor)) {
        const std::string line = ReadTextLine(cursor);
        const size_t mark = line.find('~');
        if (mark == std::string::npos) RaiseFault("NAMELIST.DAT: a line without \"~\"");
        if (UpperCase(Trim(std::string_view(line).substr(0, mark))) == wanted) return NameListValue(line);
    }
    return "";
}

std::string LookupGameName(const std::string& dataPath, const std::string& key) {
    return FindGameName(ReadWholeFile(dataPath + "NAMELIST.DAT"), key);
}
