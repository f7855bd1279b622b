#include "module/hostdata/message_file.h"

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "platform/fault.h"
#include "platform/files.h"

namespace {

constexpr size_t MESSAGE_TEXT_BYTES = 78;  // bytes 79 and 80 are never read
constexpr size_t MESSAGE_SHOWN = 75;       // at most this much of the text is shown

}  // namespace

std::string MessageFromRecord(std::string_view record) {
    return TrimRight(record.substr(0, MESSAGE_TEXT_BYTES).substr(0, MESSAGE_SHOWN));
}

void OpenMessageFile(const std::string& dataPath) {
    hostdata.messageFile = OpenForReading(dataPath + "Modulex.dat");
}

void CloseMessageFile() {
    CloseFile(hostdata.messageFile);
}

bool MessageFileOpen() {
    return hostdata.messageFile.fd >= 0;
}

// The hint names the message file while it is read, so a handler whose own message cannot be read
// says so.
std::string MessageText(int n) {
    visit.ErrorHint = "Err acs MODx";
    if (!MessageFileOpen()) RaiseFault("Modulex.dat is not open");
    const std::string record = ReadRecord(hostdata.messageFile, n, MESSAGE_RECORD_LENGTH);
    visit.ErrorHint = "Unknown";
    return MessageFromRecord(record);
}
