#include "module/hostdata/player_file.h"

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "platform/files.h"

namespace {

constexpr size_t RECORD_BYTES = PLAYER_RECORD_LENGTH;
// A search asks for this many whole records per system call (just under 64 KiB).
constexpr size_t SEARCH_BLOCK = (65536 / RECORD_BYTES) * RECORD_BYTES;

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

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string PlayersPath(const std::string& dataPath) {
    return dataPath + "PLAYERS.DAT";
}

// Where a search stopped: the matching record's number and bytes, or number 0 when none matched.
struct SearchResult {
    long long number = 0;
    std::string record;
};

// Walks the file from record 1 by the stop rules: a match ends the search, as does a record whose
// first byte is a stop byte, a short record or the end of the file. Each read's bytes are searched
// as they come, so a match in the first block costs one read, and only a search that runs to the
// end of the file needs the read that finds the end.
SearchResult SearchPlayers(const FileHandle& file, std::string_view searchName) {
    long long number = 0;
    long long offset = 0;
    std::string unsearched;  // bytes read and not yet searched: less than a record between reads
    for (;;) {
        const size_t got = ReadOnceAt(file, offset, SEARCH_BLOCK, unsearched);
        offset += static_cast<long long>(got);
        const bool atEnd = got == 0;  // a short record is one only at the end
        size_t at = 0;
        for (; at + RECORD_BYTES <= unsearched.size() || (atEnd && at < unsearched.size());
             at += RECORD_BYTES) {
            const std::string_view record = std::string_view(unsearched).substr(at, RECORD_BYTES);
            ++number;
            if (RecordNameMatches(record, searchName)) return {number, std::string(record)};
            if (RecordEndsSearch(record) || record.size() < RECORD_BYTES) return {};
        }
        if (atEnd) return {};
        unsearched.erase(0, at);
    }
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
    std::string_view stored = Stored(record, NAME_FIELD);
    while (!stored.empty() && stored.back() == ' ')
        stored.remove_suffix(1);
    if (stored.size() != searchName.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i)
        if (Upper(stored[i]) != Upper(searchName[i])) return false;
    return true;
}

bool RecordEndsSearch(std::string_view record) {
    if (record.empty()) return true;
    const unsigned char first = static_cast<unsigned char>(record[0]);
    return first < 32 || first > 128;
}

// A match whose own first byte is a stop byte still fills LoadedRecord, but counts as not found.
void LoadPlayer(const std::string& dataPath, const std::string& name) {
    FileHandle file = OpenForReading(PlayersPath(dataPath));
    const SearchResult found = SearchPlayers(file, name);
    CloseFile(file);
    hostdata.loadedName.clear();
    if (found.number == 0) return;
    hostdata.LoadedRecord = ParsePlayerRecord(found.record);
    if (!RecordEndsSearch(found.record))
        hostdata.loadedName = Loaded(Stored(found.record, NAME_FIELD), NAME_FIELD.kind);
}

// The whole record goes down in one pwrite at its place, so another node never reads half of it;
// only its 240 bytes are written, never the records around it that other nodes may be saving. The
// bytes the search read are the old ones to put back should the write fail part-way. A record
// that already holds exactly these bytes is not written again: the save before every command
// mostly finds nothing changed.
void WritePlayerRecord(const std::string& dataPath, const std::string& searchName,
                       const PlayerRecord& record) {
    FileHandle file = OpenForUpdate(PlayersPath(dataPath));
    const SearchResult found = SearchPlayers(file, searchName);
    const std::string bytes = FormatPlayerRecord(record);
    if (found.number != 0 && found.record != bytes) WriteRecordOver(file, found.number, bytes, found.record);
    CloseFile(file);
}

void SavePlayer() {
    if (hostdata.playerLoaded)
        WritePlayerRecord(visit.DataPath, hostdata.callerRecord.name, hostdata.callerRecord);
}
