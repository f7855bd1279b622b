// NAMELIST.DAT: the caller's name as the host knows it, "~", the game name. The list is read line
// by line as it is searched, through one block buffer, and a line is taken in the pieces a read
// gives (platform/text_file.h), so no line and no list is ever held whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

constexpr size_t GAME_NAME_LENGTH = 15;  // the width of a stored player name

// The game-name part of a line, taken from the pieces of the line after its first "~": blanks cut
// on both sides, at most GAME_NAME_LENGTH characters.
struct GameNameTaking {
    char text[GAME_NAME_LENGTH];  // the first characters after the leading blanks
    size_t length = 0;            // how many of them
    bool moreAfter = false;       // a non-blank follows them: their trailing blanks stay
};
void TakeGameName(GameNameTaking& taking, std::string_view piece);
// True when nothing more of the line can change the name.
bool GameNameComplete(const GameNameTaking& taking);
std::string TakenGameName(const GameNameTaking& taking);

// The game-name part of one line (after the first "~", trimmed, at most 15 characters), or "".
std::string NameListValue(std::string_view line);

// How far the key of the line being read (the text before its first "~", blanks cut on both sides)
// equals the wanted key, without regard to case.
struct KeyMatching {
    size_t matched = 0;    // characters of the wanted key equalled so far
    size_t blanks = 0;     // blanks read after the last character equalled, not yet compared
    bool started = false;  // the key's leading blanks are behind
    bool differs = false;  // the key cannot equal the wanted one any more
};

// A search for the first line whose key matches, fed the list's lines piece by piece.
struct NameListSearch {
    std::string_view key;      // the wanted key
    bool pastMark = false;     // the current line's "~" has been read
    bool lineMatches = false;  // and the key before it matched
    KeyMatching keyMatching;   // the current line's key so far
    GameNameTaking name;       // the matching line's game name
};
// Takes the next piece; true when the search has found its line (its name in search.name). A line
// that ends without "~" raises a RuntimeFault.
bool SearchNameListPiece(NameListSearch& search, const LinePiece& piece);

// The game name of the first line whose key matches, or "". A line without "~" read before the
// match raises a RuntimeFault. The bytes are taken `block` at a time, as reads of a file give them.
std::string FindGameName(std::string_view bytes, std::string_view key,
                         size_t block = static_cast<size_t>(-1));

// Looks the key up in dataPath + "NAMELIST.DAT".
std::string LookupGameName(const std::string& dataPath, const std::string& key);

// The game names (NameListValue) of the first `limit` lines of dataPath + "NAMELIST.DAT".
std::vector<std::string> ReadGameNames(const std::string& dataPath, size_t limit);
