#include "module/hostdata/player_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "platform/files.h"

namespace {

constexpr size_t RECORD_BYTES = PLAYER_RECORD_LENGTH;
constexpr size_t NAME_BYTES = static_cast<size_t>(NAME_FIELD.width);
// A search asks for this many whole records per system call (just under 128 KiB), into one block
// on its stack that it reads into again and again; fewer, larger reads are what cat does too.
constexpr size_t SEARCH_BLOCK = (128 * 1024 / RECORD_BYTES) * RECORD_BYTES;
// The first read of a search asks for fewer, so a caller near the top (the usual case on a small
// board, and a new player's record) costs no copy of a whole block.
constexpr size_t FIRST_SEARCH_READ = 16 * RECORD_BYTES;
// The most of PLAYERS.DAT a view holds (some 35,000 records, far beyond any real board); the
// searches of a view of a longer file go on in the file behind it.
constexpr size_t VIEW_LIMIT = (8 * 1024 * 1024 / RECORD_BYTES) * RECORD_BYTES;
constexpr size_t NOWHERE = static_cast<size_t>(-1);

// The field as stored; a record cut short gives what is there.
std::string_view Stored(std::string_view record, const RecordField& field) {
    const size_t at = static_cast<size_t>(field.position - 1);
    if (at >= record.size()) return "";
    return record.substr(at, static_cast<size_t>(field.width));
}

// The value in memory of a field's stored text, by the field's kind.
std::string Loaded(std::string_view stored, FieldKind kind) {
    switch (kind) {
        case FIELD_AS_IS:
        case FIELD_FLAGS:
            return std::string(stored);
        case FIELD_FIGHTS:
            return NumericValue(stored) <= 0 ? "0" : TrimRight(stored);
        case FIELD_TEXT:
        case FIELD_NUMBER:
            break;
    }
    return TrimRight(stored);
}

unsigned char Upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

std::string PlayersPath(const std::string& dataPath) {
    return dataPath + "PLAYERS.DAT";
}

// Eight bytes with a-z turned into A-Z, all at once. After the two additions to its low seven
// bits, a byte's high bit tells whether they are at least 'a' and whether they are past 'z'; no
// addition carries into the next byte, and bytes of 128 and above stay as they are.
uint64_t UpperWord(uint64_t word) {
    constexpr uint64_t LOW_SEVEN = 0x7f7f7f7f7f7f7f7f;
    constexpr uint64_t HIGH = 0x8080808080808080;
    const uint64_t low = word & LOW_SEVEN;
    const uint64_t fromA = low + 0x1f1f1f1f1f1f1f1f;  // 'a' + 0x1f = 0x80
    const uint64_t pastZ = low + 0x0505050505050505;  // 'z' + 0x05 = 0x7f
    const uint64_t lower = fromA & ~pastZ & ~word & HIGH;
    return word ^ (lower >> 2);  // 0x80 >> 2 is the bit between the letter cases
}

uint64_t WordAt(const void* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// A search name as the stored names are compared with it: upper-cased and blank-padded to the
// name field's 15 bytes, also as the two words of bytes 1-8 and 8-15. A stored name with its
// trailing blanks cut can never end in a blank or be longer than 15, so such a search name
// matches nothing: its key is 15 lower-case letters, which no upper-cased name holds.
struct PlayerKey {
    unsigned char bytes[NAME_BYTES];
    uint64_t head = 0;  // bytes 1-8
    uint64_t tail = 0;  // bytes 8-15
};
constexpr size_t TAIL_AT = NAME_BYTES - sizeof(uint64_t);
constexpr unsigned char NEVER_UPPER = 'a';

PlayerKey KeyOf(std::string_view name) {
    PlayerKey key;
    const bool possible = name.size() <= NAME_BYTES && (name.empty() || name.back() != ' ');
    for (size_t i = 0; i < NAME_BYTES; ++i) {
        if (!possible)
            key.bytes[i] = NEVER_UPPER;
        else
            key.bytes[i] = i < name.size() ? Upper(static_cast<unsigned char>(name[i])) : ' ';
    }
    key.head = WordAt(key.bytes);
    key.tail = WordAt(key.bytes + TAIL_AT);
    return key;
}

// The name field of a whole record upper-cased equals the key: its stored name, trailing blanks
// cut, equals the search name without regard to case. Eight bytes at a time, with no branch per
// byte (the names on a board often share their first letters); the second word only when the
// first agrees.
bool WholeRecordMatches(const char* record, const PlayerKey& key) {
    return UpperWord(WordAt(record)) == key.head && UpperWord(WordAt(record + TAIL_AT)) == key.tail;
}

// The same for any record: one cut short within its name counts blanks for the missing bytes.
bool KeyMatches(std::string_view record, const PlayerKey& key) {
    if (record.size() >= NAME_BYTES) return WholeRecordMatches(record.data(), key);
    for (size_t i = 0; i < NAME_BYTES; ++i) {
        const unsigned char stored = i < record.size() ? Upper(static_cast<unsigned char>(record[i])) : ' ';
        if (stored != key.bytes[i]) return false;
    }
    return true;
}

bool IsStopByte(char first) {
    const unsigned char c = static_cast<unsigned char>(first);
    return c < 32 || c > 128;
}

// Where a search stands after the records of a span of the file that starts at a record.
struct SpanSearch {
    bool stopped = false;    // a match or a stop rule ended the search
    size_t match = NOWHERE;  // where the matching record starts in the span
    size_t searched = 0;     // bytes of the span searched: whole records, unless the file ends there
};

// Searches the records of the span by the stop rules: a match ends the search, as does a record
// whose first byte is a stop byte, or one cut short. Only whole records are searched unless the
// file ends with the span (a record is cut short only at the end).
SpanSearch SearchSpan(std::string_view span, const PlayerKey& key, bool fileEndsHere) {
    const size_t whole = span.size() / RECORD_BYTES * RECORD_BYTES;
    size_t at = 0;
    for (; at < whole; at += RECORD_BYTES) {
        const char* record = span.data() + at;
        if (WholeRecordMatches(record, key)) return {true, at, at + RECORD_BYTES};
        if (IsStopByte(record[0])) return {true, NOWHERE, at};
    }
    if (!fileEndsHere) return {false, NOWHERE, at};
    if (at < span.size() && KeyMatches(span.substr(at), key)) return {true, at, span.size()};
    return {true, NOWHERE, at};
}

// The record a search matched: its number (0 when none matched) and its bytes as read.
struct FoundRecord {
    long long number = 0;
    char bytes[RECORD_BYTES];
    size_t length = 0;
};

std::string_view RecordOf(const FoundRecord& found) {
    return {found.bytes, found.length};
}

FoundRecord Found(long long offset, std::string_view record) {
    FoundRecord found;
    found.number = offset / static_cast<long long>(RECORD_BYTES) + 1;
    found.length = record.copy(found.bytes, RECORD_BYTES);
    return found;
}

// Walks the file by the stop rules from the record at `from` (record 1 at 0), reading into one
// block: each read's bytes are searched where they lie, so a match among the first reads' records
// costs one read, and only a search that runs to the end of the file needs the read that finds the end.
FoundRecord SearchPlayers(const FileHandle& file, const PlayerKey& key, long long from = 0) {
    char block[SEARCH_BLOCK];
    long long offset = from;  // of block[0] in the file
    size_t held = 0;          // bytes in the block
    size_t ask = FIRST_SEARCH_READ;
    for (;;) {
        const size_t got = ReadOnceInto(file, offset + static_cast<long long>(held), block + held,
                                        std::min(ask, SEARCH_BLOCK - held));
        ask = SEARCH_BLOCK;
        held += got;
        const SpanSearch search = SearchSpan({block, held}, key, got == 0);
        if (search.match != NOWHERE)
            return Found(offset + static_cast<long long>(search.match),
                         std::string_view(block, held).substr(search.match, RECORD_BYTES));
        if (search.stopped) return {};
        // Less than a record is left after a short read; it goes to the front, the next read after it.
        held -= search.searched;
        std::memmove(block, block + search.searched, held);
        offset += static_cast<long long>(search.searched);
    }
}

// LoadedRecord and loadedName from what a search found. A match whose own first byte is a stop
// byte still fills LoadedRecord, but counts as not found.
void TakeFound(const FoundRecord& found) {
    hostdata.loadedName.clear();
    if (found.number == 0) return;
    const std::string_view record = RecordOf(found);
    hostdata.LoadedRecord = ParsePlayerRecord(record);
    if (!RecordEndsSearch(record)) hostdata.loadedName = Loaded(Stored(record, NAME_FIELD), NAME_FIELD.kind);
}

}  // namespace

PlayerRecord ParsePlayerRecord(std::string_view record) {
    PlayerRecord p;
    for (const RecordField& field : RECORD_FIELDS)
        p.*field.value = Loaded(Stored(record, field), field.kind);
    return p;
}

std::string FormatPlayerRecord(const PlayerRecord& r) {
    std::string text;
    text.reserve(RECORD_BYTES);
    for (const RecordField& field : RECORD_FIELDS) {
        text += FixWidth(r.*field.value, field.width);
        if (field.kind == FIELD_FLAGS) text.back() = FLAGS_BAR;
    }
    return text + std::string(RECORD_BYTES - text.size(), ' ');
}

bool RecordNameMatches(std::string_view record, std::string_view searchName) {
    return KeyMatches(record, KeyOf(searchName));
}

bool RecordEndsSearch(std::string_view record) {
    return record.empty() || IsStopByte(record[0]);
}

void LoadPlayer(const std::string& dataPath, const std::string& name) {
    FileHandle file = OpenForReading(PlayersPath(dataPath));
    const FoundRecord found = SearchPlayers(file, KeyOf(name));
    CloseFile(file);
    TakeFound(found);
}

// The whole record goes down in one pwrite at its place, so another node never reads half of it;
// only its 240 bytes are written, never the records around it that other nodes may be saving. The
// bytes the search read are the old ones to put back should the write fail part-way. A record
// that already holds exactly these bytes is not written again: the save before every command
// mostly finds nothing changed.
void WritePlayerRecord(const std::string& dataPath, const std::string& searchName,
                       const PlayerRecord& record) {
    FileHandle file = OpenForUpdate(PlayersPath(dataPath));
    const FoundRecord found = SearchPlayers(file, KeyOf(searchName));
    if (found.number != 0) {
        const std::string bytes = FormatPlayerRecord(record);
        if (RecordOf(found) != bytes) WriteRecordOver(file, found.number, bytes, RecordOf(found));
    }
    CloseFile(file);
}

void SavePlayer() {
    if (hostdata.playerLoaded)
        WritePlayerRecord(visit.DataPath, hostdata.callerRecord.name, hostdata.callerRecord);
}

// Read block by block straight into the view's end, each block's whole records checked for the
// first one that ends every search.
PlayersView ReadPlayersView(const std::string& dataPath) {
    PlayersView view;
    view.dataPath = dataPath;
    FileHandle file = OpenForReading(PlayersPath(dataPath));
    std::string& bytes = view.bytes;
    size_t checked = 0;  // bytes of the records looked at so far
    for (;;) {
        if (checked >= VIEW_LIMIT) {
            bytes.resize(checked);
            view.whole = false;
            break;
        }
        const size_t held = bytes.size();
        bytes.resize(held + SEARCH_BLOCK);
        const size_t got =
            ReadOnceInto(file, static_cast<long long>(held), bytes.data() + held, SEARCH_BLOCK);
        bytes.resize(held + got);
        const bool atEnd = got == 0;
        for (; checked + RECORD_BYTES <= bytes.size() || (atEnd && checked < bytes.size());
             checked += RECORD_BYTES) {
            const std::string_view record = std::string_view(bytes).substr(checked, RECORD_BYTES);
            if (RecordEndsSearch(record) || record.size() < RECORD_BYTES) {
                bytes.resize(checked + record.size());
                CloseFile(file);
                return view;
            }
        }
        if (atEnd) break;
    }
    CloseFile(file);
    return view;
}

void LoadPlayerFrom(const PlayersView& view, const std::string& name) {
    const PlayerKey key = KeyOf(name);
    const SpanSearch search = SearchSpan(view.bytes, key, view.whole);
    if (search.match != NOWHERE) {
        TakeFound(Found(static_cast<long long>(search.match),
                        std::string_view(view.bytes).substr(search.match, RECORD_BYTES)));
    } else if (search.stopped) {
        TakeFound({});
    } else {
        FileHandle file = OpenForReading(PlayersPath(view.dataPath));
        const FoundRecord found = SearchPlayers(file, key, static_cast<long long>(view.bytes.size()));
        CloseFile(file);
        TakeFound(found);
    }
}
