/*
 * Finds the game name for a caller's key in lines of the form key, "~", name, fed in pieces that
 * may cut a line anywhere. SearchNameListPiece drives the work: MatchKeyPiece takes the bytes up
 * to the first "~", TakeGameName those behind it, and whatever must outlive a piece is kept in
 * NameListSearch. FindGameName feeds it from memory and LookupGameName from the file, both
 * stopping at the first true. ReadGameNames compares no keys and uses the name half alone.
 */
#include "module/hostdata/name_list.h"

#include <algorithm>

#include "platform/fault.h"
#include "platform/text_reader.h"

namespace {

constexpr size_t NOWHERE = std::string_view::npos;

// Folds a to z only, whatever the locale; other bytes, accented letters included, must match
// exactly.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares the piece with the wanted key up to the line's "~"; returns where the "~" is in the
// piece, or NOWHERE when the piece is all key. Blanks inside the key are compared only once a
// character follows them, so trailing blanks are cut as they come.
size_t MatchKeyPiece(KeyMatching& matching, std::string_view key, std::string_view piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
        // The key has already failed, so only the place of the "~" still matters.
        if (matching.differs) return piece.find('~', i);
        const char c = piece[i];
        if (c == '~') return i;
        if (c == ' ') {
            if (matching.started) ++matching.blanks;
            continue;
        }
        matching.started = true;
        // Settles the blanks held back. For "Joe  Caller" against "Joe Caller" the first blank
        // matches, the second meets "C" and differs. The size test comes before the index, so a
        // longer key differs instead of reading past the wanted one.
        for (; matching.blanks > 0 && !matching.differs; --matching.blanks)
            matching.differs = matching.matched >= key.size() || key[matching.matched++] != ' ';
        if (!matching.differs)
            matching.differs = matching.matched >= key.size() || Upper(key[matching.matched++]) != Upper(c);
    }
    return NOWHERE;
}

bool KeyMatched(const KeyMatching& matching, std::string_view key) {
    // The length test rejects a key that is only the beginning: "Joe Calle" equals 9 of the 10
    // characters of "Joe Caller".
    return !matching.differs && matching.matched == key.size();
}

}  // namespace

void TakeGameName(GameNameTaking& taking, std::string_view piece) {
    size_t i = 0;
    // Length stays 0 while only blanks have come, so leading blanks are skipped across pieces too.
    if (taking.length == 0)
        while (i < piece.size() && piece[i] == ' ')
            ++i;
    while (i < piece.size() && taking.length < GAME_NAME_LENGTH)
        taking.text[taking.length++] = piece[i++];
    // Looks only behind the fifteenth character: a non-blank there makes a blank in fifteenth
    // place an inner one, to be kept.
    if (taking.length == GAME_NAME_LENGTH && !taking.moreAfter)
        taking.moreAfter = piece.find_first_not_of(' ', i) != NOWHERE;
}

bool GameNameComplete(const GameNameTaking& taking) {
    return taking.length == GAME_NAME_LENGTH && taking.moreAfter;
}

std::string TakenGameName(const GameNameTaking& taking) {
    size_t length = taking.length;
    if (!taking.moreAfter)
        while (length > 0 && taking.text[length - 1] == ' ')
            --length;
    return std::string(taking.text, length);
}

std::string NameListValue(std::string_view line) {
    const size_t mark = line.find('~');
    if (mark == NOWHERE) return "";
    GameNameTaking taking;
    TakeGameName(taking, line.substr(mark + 1));
    return TakenGameName(taking);
}

// Lines are compared in file order and the first match wins; a line without a key before it is a
// broken list, not a caller who is missing.
bool SearchNameListPiece(NameListSearch& search, const LinePiece& piece) {
    std::string_view bytes = piece.bytes;
    if (!search.pastMark) {
        const size_t mark = MatchKeyPiece(search.keyMatching, search.key, bytes);
        if (mark == NOWHERE) {
            if (piece.endsLine) RaiseFault("NAMELIST.DAT: a line without \"~\"");
            return false;
        }
        search.pastMark = true;
        // The verdict has to wait for the "~", since more key could still follow until then.
        search.lineMatches = KeyMatched(search.keyMatching, search.key);
        bytes.remove_prefix(mark + 1);
    }
    if (search.lineMatches) {
        TakeGameName(search.name, bytes);
        // This can be true before the line ends, and nothing is reset then, so a search takes no
        // more pieces after it.
        return piece.endsLine || GameNameComplete(search.name);
    }
    if (piece.endsLine) {
        // The name needs no reset, because only a matching line writes to it.
        search.pastMark = false;
        search.keyMatching = {};
    }
    return false;
}

std::string FindGameName(std::string_view bytes, std::string_view key, size_t block) {
    NameListSearch search;
    search.key = key;
    LinePieces pieces;
    LinePiece piece;
    // The block must be above 0 for the loop to advance; the default takes all the bytes in one
    // pass.
    for (size_t at = 0; at < bytes.size(); at += block) {
        NextTextBlock(pieces, bytes.substr(at, block));
        while (NextLinePiece(pieces, piece))
            if (SearchNameListPiece(search, piece)) return TakenGameName(search.name);
    }
    // A last line without a line end is searched here.
    if (LastLinePiece(pieces, piece) && SearchNameListPiece(search, piece)) return TakenGameName(search.name);
    return "";
}

std::string LookupGameName(const std::string& dataPath, const std::string& key) {
    TextReader reader = OpenTextReader(dataPath + "NAMELIST.DAT");
    NameListSearch search;
    search.key = key;
    LinePiece piece;
    bool found = false;
    while (!found && ReadLinePiece(reader, piece))
        found = SearchNameListPiece(search, piece);
    CloseTextReader(reader);
    return found ? TakenGameName(search.name) : "";
}

std::vector<std::string> ReadGameNames(const std::string& dataPath, size_t limit) {
    std::vector<std::string> names;
    // With a limit of 0 the file is not opened, so its absence raises nothing.
    if (limit == 0) return names;
    TextReader reader = OpenTextReader(dataPath + "NAMELIST.DAT");
    GameNameTaking taking;
    bool pastMark = false;
    LinePiece piece;
    while (names.size() < limit && ReadLinePiece(reader, piece)) {
        std::string_view bytes = piece.bytes;
        if (!pastMark) {
            const size_t mark = bytes.find('~');
            pastMark = mark != NOWHERE;
            bytes.remove_prefix(pastMark ? mark + 1 : bytes.size());
        }
        if (pastMark && !GameNameComplete(taking)) TakeGameName(taking, bytes);
        if (piece.endsLine) {
            // A line without "~" still adds an entry, so names[i] belongs to line i.
            names.push_back(pastMark ? TakenGameName(taking) : "");
            taking = {};
            pastMark = false;
        }
    }
    CloseTextReader(reader);
    return names;
}
