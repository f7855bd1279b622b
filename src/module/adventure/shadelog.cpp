// SHADELOG.DAT, the den's guest book shared by every node: lines are only ever appended.
#include "module/adventure/shadelog.h"

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/terminal/show.h"
#include "platform/files.h"

constexpr int SHADELOG_NAME_WIDTH = 15;

std::string ShadeLogPath() {
    return visit.DataPath + "SHADELOG.DAT";
}

// The line and its CR LF go out in one write on an append-mode descriptor, so a line of another
// node can only fall before or after it, never inside it.
void AppendShadeLog(const std::string& line) {
    AppendToFile(ShadeLogPath(), line + CrLf);
}

std::string ShadeLogEntry(const std::string& name, const std::string& words) {
    return "`0 " + FixWidth(name, SHADELOG_NAME_WIDTH) + " - `2" + words;
}
