// Feeds arbitrary bytes to every reader of a host file, to the output path and to the decoder of
// the caller's line. The first byte picks the reader; the rest is the file or what the line brings. Faults a
// bad file raises are expected; anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
#include "platform/line_decoder.h"
#include "platform/node_argument.h"

namespace {

// The name list's search, its game name or a mark for the fault it raised.
std::string NameOrFault(std::string_view bytes, size_t block) {
    try {
        return FindGameName(bytes, "John Caller", block);
    } catch (const RuntimeFault&) {
        return "\x01 fault";
    }
}

// The search gives one answer however the reads cut the list into blocks.
void SearchNameList(std::string_view bytes) {
    const size_t block = 1 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % 32);
    if (NameOrFault(bytes, block) != NameOrFault(bytes, std::string_view::npos)) __builtin_trap();
}

void Read(uint8_t reader, std::string_view bytes) {
    switch (reader % 10) {
        case 0: {
            PlayerRecord record = ParsePlayerRecord(bytes);
            (void)FormatPlayerRecord(record);
            break;
        }
        case 1:
            SearchNameList(bytes);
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
        case 9: {
            // The caller's bytes, with telnet and UTF-8 both on, in two reads apart in time.
            LineDecoder decoder;
            decoder.utf8 = true;
            std::string keys;
            const size_t half = bytes.size() / 2;
            LineDecode(decoder, bytes.substr(0, half), 0, keys);
            LineDecode(decoder, bytes.substr(half), 0.01, keys);
            LineDecodeExpire(decoder, 1, keys);
            for (size_t end : decoder.sequenceEnds)
                if (end > keys.size()) std::abort();  // a place beyond the keys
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
