// Feeds arbitrary bytes to every reader of a host file and to the output path. The first byte picks
// the reader; the rest is the file. Faults a bad file raises are expected; anything else (a crash,
// a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "module/hostdata/item_tables.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/name_list.h"
#include "module/hostdata/player_file.h"
#include "module/lifecycle/host_config.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/modem_config.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/fault.h"
#include "platform/node_argument.h"

namespace {

void Read(uint8_t reader, std::string_view bytes) {
    switch (reader % 9) {
        case 0: {
            PlayerRecord record = ParsePlayerRecord(bytes);
            (void)FormatPlayerRecord(record);
            break;
        }
        case 1:
            (void)FindGameName(bytes, "John Caller");
            break;
        case 2:
            (void)ParseItemTables(bytes);
            break;
        case 3:
            (void)MessageFromRecord(bytes);
            break;
        case 4: {
            std::string news, data;
            ParseHostConfig(bytes, news, data);
            break;
        }
        case 5: {
            long minutes = 0, seconds = 0;
            ParseTimeLeft(bytes, minutes, seconds);
            break;
        }
        case 6:
            ParseModemConfig(bytes);
            break;
        case 7: {
            int node = 0;
            (void)NodeNumberFromCommandLine(bytes, node);
            break;
        }
        default:
            // A stored name or a ShadeLog line reaches both screens; nothing may scroll row 25.
            LocalAnsiWrite(TranslateColourCodes(bytes));
            (void)StripColourCodes(bytes);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        Read(data[0], bytes);
    } catch (const RuntimeFault&) {
        // a bad file: the error handlers take it in the program
    }
    return 0;
}
