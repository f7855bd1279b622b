/*
 * Turns a console screen into the frames a spy receives, and received bytes back into a screen or
 * into keys. The sending side writes the cursor and runs of cells, and finds the runs by comparing
 * the current screen with a copy of what was last sent. The receiving side takes whole frames off
 * a buffer and applies screen payloads to its own screen. Nothing is kept here between calls: the
 * sent copy, the partial buffer and the pending zero belong to the caller.
 */
#include "platform/watch_protocol.h"

#include "platform/keyboard.h"

namespace {

constexpr size_t HEADER_BYTES = 3;      // type and length
constexpr size_t RUN_HEADER_BYTES = 4;  // first cell and count
constexpr int CELLS = CONSOLE_ROWS * CONSOLE_COLUMNS;
constexpr int MERGE_GAP = 2;  // unchanged cells cost no more inside a run than a new run's header

// Keeps the low 16 bits, low byte first: 1999 is written as CF 07.
void PutPair(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

int PairAt(std::string_view bytes, size_t at) {
    // Where char is signed, a byte from 0x80 up would turn negative without the casts and spoil
    // the value. The caller makes sure that at + 1 lies inside the bytes.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

const ConsoleCell& CellOf(const ConsoleState& screen, int index) {
    return screen.cells[index / CONSOLE_COLUMNS][index % CONSOLE_COLUMNS];
}

bool SameCell(const ConsoleCell& a, const ConsoleCell& b) {
    return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg;
}

void PutRun(std::string& out, const ConsoleState& screen, int first, int count) {
    PutPair(out, first);
    PutPair(out, count);
    for (int index = first; index < first + count; ++index) {
        const ConsoleCell& cell = CellOf(screen, index);
        out += static_cast<char>(cell.glyph);
        // Foreground 15 on background 1 becomes 1 * 16 + 15 = 31.
        out += static_cast<char>((cell.bg & 7) << 4 | (cell.fg & 15));
    }
}

std::string CursorOf(const ConsoleState& screen) {
    return {static_cast<char>(screen.row), static_cast<char>(screen.column)};
}

// The index of the next cell from `from` on that differs, or CELLS.
int NextChange(const ConsoleState& now, const ConsoleState& sent, int from) {
    while (from < CELLS && SameCell(CellOf(now, from), CellOf(sent, from)))
        ++from;
    return from;
}

bool IsPcScanCode(unsigned char scan) {
    // The ten function keys are consecutive: with F1 at 59 they end at 68, so 69 is refused.
    return (scan >= SCAN_F1 && scan < SCAN_F1 + 10) || scan == SCAN_HOME || scan == SCAN_UP ||
           scan == SCAN_PAGE_UP || scan == SCAN_LEFT || scan == SCAN_RIGHT ||
           (scan >= SCAN_END && scan <= SCAN_DELETE);
}

}  // namespace

std::string WatchFrame(char type, std::string_view payload) {
    std::string frame(1, type);
    // The length field limits a payload to 65,535 bytes; a full screen needs 2 + 4 + 2,000 * 2 =
    // 4,006.
    PutPair(frame, static_cast<int>(payload.size()));
    frame += payload;
    return frame;
}

std::string WatchOpening(const ConsoleState& screen) {
    std::string cells = CursorOf(screen);
    PutRun(cells, screen, 0, CELLS);
    return WatchFrame(WATCH_HELLO, std::string(1, static_cast<char>(WATCH_PROTOCOL_VERSION))) +
           WatchFrame(WATCH_SCREEN, cells);
}

std::string WatchScreenChanges(const ConsoleState& now, ConsoleState& sent) {
    std::string payload = CursorOf(now);
    const bool cursorMoved = now.row != sent.row || now.column != sent.column;
    int first = NextChange(now, sent, 0);
    while (first < CELLS) {
        // A run goes on over short stretches of unchanged cells.
        int end = first + 1;
        // With changes at cells 250 and 252, end starts at 251, the gap is 1 and the run grows to
        // 3 cells. After that, a change at 255 still joins (gap 2), while one at 256 starts a new
        // run.
        for (int next = NextChange(now, sent, end); next < CELLS && next - end <= MERGE_GAP;
             next = NextChange(now, sent, end))
            end = next + 1;
        PutRun(payload, now, first, end - first);
        first = NextChange(now, sent, end);
    }
    // The two cursor bytes are there from the start, so anything longer holds at least one run.
    const bool cellsChanged = payload.size() > 2;
    sent = now;
    if (!cellsChanged && !cursorMoved) return "";
    return WatchFrame(WATCH_SCREEN, payload);
}

bool WatchTakeFrame(std::string& buffer, char& type, std::string& payload) {
    if (buffer.size() < HEADER_BYTES) return false;
    const size_t length = static_cast<size_t>(PairAt(buffer, 1));
    // Until the whole payload has arrived, buffer, type and payload stay untouched, so the caller
    // can append more bytes and try again.
    if (buffer.size() < HEADER_BYTES + length) return false;
    type = buffer[0];
    payload.assign(buffer, HEADER_BYTES, length);
    buffer.erase(0, HEADER_BYTES + length);
    return true;
}

bool WatchApplyScreen(std::string_view payload, ConsoleState& screen) {
    if (payload.size() < 2) return false;
    const int row = static_cast<unsigned char>(payload[0]);
    const int column = static_cast<unsigned char>(payload[1]);
    if (row < 1 || row > CONSOLE_ROWS || column < 1 || column > CONSOLE_COLUMNS) return false;
    screen.row = row;
    screen.column = column;
    ++screen.version;
    size_t at = 2;
    while (at < payload.size()) {
        if (payload.size() - at < RUN_HEADER_BYTES) return false;
        const int first = PairAt(payload, at);
        const int count = PairAt(payload, at + 2);
        at += RUN_HEADER_BYTES;
        // Checked before any cell of the run is written: first 1999 with count 2 makes 2001, past
        // the 2,000 cells, and would write outside the array.
        if (first + count > CELLS || payload.size() - at < static_cast<size_t>(count) * 2) return false;
        for (int index = first; index < first + count; ++index, at += 2) {
            ConsoleCell& cell = screen.cells[index / CONSOLE_COLUMNS][index % CONSOLE_COLUMNS];
            const unsigned char colours = static_cast<unsigned char>(payload[at + 1]);
            cell.glyph = static_cast<unsigned char>(payload[at]);
            cell.fg = colours & 15;
            cell.bg = (colours >> 4) & 7;
        }
    }
    return true;
}

void WatchReadKeys(std::string_view bytes, bool& pendingZero, std::deque<std::string>& keys) {
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (pendingZero) {
            pendingZero = false;
            // The zero is built by count, since the literal "\0" would convert to an empty string.
            if (IsPcScanCode(byte)) keys.push_back(std::string(1, '\0') + c);
        } else if (byte == 0) {
            pendingZero = true;
        } else {
            keys.emplace_back(1, c);
        }
    }
}
