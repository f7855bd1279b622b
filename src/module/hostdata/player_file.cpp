#include "module/hostdata/player_file.h"

#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "platform/files.h"

namespace {

constexpr size_t RECORD_BYTES = PLAYER_RECORD_LENGTH;
constexpr int FLAGS_STORED = 19;  // the 20th flags character is always written as "|"
constexpr int RECORD_BODY = 238;  // everything but the two-blank tail
// A search reads this many whole records per system call (just under 64 KiB).
constexpr size_t SEARCH_BLOCK = (65536 / RECORD_BYTES) * RECORD_BYTES;

struct FieldSpan {
    size_t position;  // from 1
    size_t width;
};

constexpr FieldSpan NAME{1, 15}, BUCKS_ON_HAND{16, 8}, BUCKS_STASHED{24, 8}, SEX{32, 1}, HOST_33{33, 4},
    FLAGS{37, 20}, WEAPON{57, 1}, DEFENSE{58, 1}, HIT_POINTS{59, 8}, EXPERIENCE{67, 8}, SKILL{75, 2},
    HOST_77{77, 10}, CLOSET_FIGHTS{87, 2}, PLAYER_FIGHTS{89, 1}, HOST_90{90, 3}, GUARD_NAME{93, 10},
    GUARD_VALUE{103, 8}, MODULE_DATA{111, 128};

// The field as stored; a record cut short gives what is there.
std::string Field(std::string_view record, FieldSpan span) {
    if (span.position > record.size()) return "";
    return std::string(record.substr(span.position - 1, span.width));
}

std::string TrimmedField(std::string_view record, FieldSpan span) {
    return TrimRight(Field(record, span));
}

// Fights of 0 or less, or no number at all, load as "0".
std::string NormalFights(const std::string& fights) {
    return NumericValue(fights) <= 0 ? "0" : fights;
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
// first byte is a stop byte, a short record or the end of the file.
SearchResult SearchPlayers(const FileHandle& file, std::string_view searchName) {
    long long number = 0;
    for (long long offset = 0;; offset += static_cast<long long>(SEARCH_BLOCK)) {
        const std::string block = ReadAt(file, offset, SEARCH_BLOCK);
        for (size_t at = 0; at < block.size(); at += RECORD_BYTES) {
            const std::string_view record = std::string_view(block).substr(at, RECORD_BYTES);
            ++number;
            if (RecordNameMatches(record, searchName)) return {number, std::string(record)};
            if (RecordEndsSearch(record) || record.size() < RECORD_BYTES) return {};
        }
        if (block.size() < SEARCH_BLOCK) return {};
    }
}

}  // namespace

PlayerRecord ParsePlayerRecord(std::string_view record) {
    PlayerRecord p;
    p.name = TrimmedField(record, NAME);
    p.bucksOnHand = TrimmedField(record, BUCKS_ON_HAND);
    p.bucksStashed = TrimmedField(record, BUCKS_STASHED);
    p.sex = TrimmedField(record, SEX);
    p.hostField33 = TrimmedField(record, HOST_33);
    p.flags = Field(record, FLAGS);
    p.weaponCode = Field(record, WEAPON);
    p.defenseCode = Field(record, DEFENSE);
    p.hitPoints = TrimmedField(record, HIT_POINTS);
    p.experience = TrimmedField(record, EXPERIENCE);
    p.skillLevel = TrimmedField(record, SKILL);
    p.hostField77 = TrimmedField(record, HOST_77);
    p.closetFights = NormalFights(TrimmedField(record, CLOSET_FIGHTS));
    p.playerFights = NormalFights(Field(record, PLAYER_FIGHTS));
    p.hostField90 = TrimmedField(record, HOST_90);
    p.doorGuardName = TrimmedField(record, GUARD_NAME);
    p.doorGuardValue = TrimmedField(record, GUARD_VALUE);
    p.moduleData = Field(record, MODULE_DATA);
    return p;
}

std::string FormatPlayerRecord(const PlayerRecord& r) {
    std::string text;
    text.reserve(RECORD_BYTES + MODULE_DATA.width);
    auto put = [&text](const std::string& value, FieldSpan span) {
        text += FixWidth(value, static_cast<int>(span.width));
    };
    put(r.name, NAME);
    put(r.bucksOnHand, BUCKS_ON_HAND);
    put(r.bucksStashed, BUCKS_STASHED);
    put(r.sex, SEX);
    put(r.hostField33, HOST_33);
    text += FixWidth(r.flags, FLAGS_STORED) + "|";
    put(r.weaponCode, WEAPON);
    put(r.defenseCode, DEFENSE);
    put(r.hitPoints, HIT_POINTS);
    put(r.experience, EXPERIENCE);
    put(r.skillLevel, SKILL);
    put(r.hostField77, HOST_77);
    put(r.closetFights, CLOSET_FIGHTS);
    put(r.playerFights, PLAYER_FIGHTS);
    put(r.hostField90, HOST_90);
    put(r.doorGuardName, GUARD_NAME);
    put(r.doorGuardValue, GUARD_VALUE);
    text += r.moduleData;  // unchanged; the cut to the body fits it
    return FixWidth(text, RECORD_BODY) + "  ";
}

bool RecordNameMatches(std::string_view record, std::string_view searchName) {
    std::string_view stored = record.substr(0, NAME.width);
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
    if (!RecordEndsSearch(found.record)) hostdata.loadedName = TrimmedField(found.record, NAME);
}

// The whole record goes down in one pwrite at its place, so another node never reads half of it.
void WritePlayerRecord(const std::string& dataPath, const std::string& searchName,
                       const PlayerRecord& record) {
    FileHandle file = OpenForUpdate(PlayersPath(dataPath));
    const SearchResult found = SearchPlayers(file, searchName);
    if (found.number != 0) WriteRecord(file, found.number, FormatPlayerRecord(record));
    CloseFile(file);
}
