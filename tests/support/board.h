// A Mazoria board written from plain structs, so a scenario states its board in a few lines:
//
//     Board board = DefaultBoard();            // node 1, "John Caller" known as "Crusher"
//     board.players[0].hitPoints = "3";
//     BoardDir dir = MakeBoard(board);         // a temporary directory holding every file
//     WriteFile(dir, "TimeLeft.1", " 7,30\r\n");  // any file can be replaced or removed after
//
// The node's files (MAZORIA.<n>, MODEM.<n>, TimeLeft.<n>; MAZORIA.CFG, MODEM.CFG, TimeLeft.0 for
// node 0) lie in the board directory; the data files in board.dataDirectory below it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"

constexpr int RECORD_LENGTH = 80;         // MAZORIA.<n> and Modulex.dat records
constexpr int PLAYER_RECORD_BYTES = 240;  // PLAYERS.DAT records

// One PLAYERS.DAT record, field by field; each is fitted to its width on writing.
struct PlayerSpec {
    std::string name = "Crusher";                // 1-15
    std::string bucksOnHand = "500";             // 16-23
    std::string bucksStashed = "1000";           // 24-31
    std::string sex = "M";                       // 32
    std::string hostField33 = "";                // 33-36
    std::string flags = "                   |";  // 37-56, 20 characters
    std::string weaponCode = "C";                // 57
    std::string defenseCode = "B";               // 58
    std::string hitPoints = "45";                // 59-66
    std::string experience = "1200";             // 67-74
    std::string skillLevel = "3";                // 75-76
    std::string hostField77 = "";                // 77-86
    std::string closetFights = "10";             // 87-88
    std::string playerFights = "3";              // 89
    std::string hostField90 = "";                // 90-92
    std::string doorGuardName = "";              // 93-102
    std::string doorGuardValue = "0";            // 103-110
    std::string moduleData = "";  // 111-238, 128 characters (blank: the module makes its codes)
    std::string tail = "  ";      // 239-240
    // When not empty, written instead of the fields (cut or blank-padded to 240 bytes).
    std::string raw;
};

// MODEM.<n>: nine items, one per line.
struct ModemSpec {
    std::string callerName = "John Caller";
    int port = 1;
    int irq = 0;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    long baud = 38400;
    int flowControl = 0;
    int useFossil = 1;
};

// Stuff.Dat: the fourteen lists in order.
struct StuffSpec {
    std::vector<std::string> defenseNames;   // 13
    std::vector<std::string> defenseNotes;   // 13
    std::vector<std::string> weaponNames;    // 13
    std::vector<std::string> weaponNotes;    // 13
    std::vector<long long> list5;            // 12, not used by the module
    std::vector<long long> levelMaxHits;     // 12
    std::vector<long long> list7;            // 12
    std::vector<long long> list8;            // 12
    std::vector<long long> list9;            // 12
    std::vector<long long> levelBucks;       // 12
    std::vector<long long> levelExperience;  // 12
    std::vector<long long> list12;           // 11
    std::vector<long long> list13;           // 12
    std::vector<std::string> list14;         // 11
};

// The default item tables (sensible weapon and defense names and notes, per-level amounts) and a
// text for every message number the module shows.
StuffSpec DefaultStuff();
std::map<int, std::string> DefaultMessages();

struct Board {
    int node = 1;
    std::string dataDirectory = "data/";     // record 6 of MAZORIA.<n>, relative to the board
    std::string newsFile = "data/NEWS.ASC";  // record 2; created empty
    ModemSpec modem;
    std::string timeLeft = " 30 \r\n 0 \r\n";  // TimeLeft.<n>, as written
    std::vector<PlayerSpec> players = {PlayerSpec{}};
    std::vector<std::string> nameList = {"John Caller~Crusher"};  // NAMELIST.DAT lines, without CR LF
    StuffSpec stuff = DefaultStuff();
    std::map<int, std::string> messages = DefaultMessages();  // Modulex.dat record number -> text
    bool shadeLog = false;  // write SHADELOG.DAT with its five heading lines
};

// A board: node 1, caller "John Caller" known as "Crusher" (male, level 3, 45 hit points), two more
// players, driver mode, 30 minutes, the default item tables and a text for every message shown.
Board DefaultBoard();

// Sets the MODEM file's port and driver choice to the ones the mode stands for.
void UseLineMode(Board& board, LineMode mode);

// A temporary directory, removed with everything in it when it goes out of scope (kept when the
// environment variable GRAVDEN_KEEP_BOARDS is set, for looking at after a failure).
struct BoardDir {
    std::string path;

    BoardDir();
    BoardDir(BoardDir&& other) noexcept;
    BoardDir& operator=(BoardDir&& other) noexcept;
    BoardDir(const BoardDir&) = delete;
    BoardDir& operator=(const BoardDir&) = delete;
    ~BoardDir();
};

// A new temporary directory with the board written into it.
BoardDir MakeBoard(const Board& board);
// Writes every file of the board into an existing directory.
void WriteBoard(const std::string& directory, const Board& board);

// Starts gravden in the board directory with the options (the mode decides the wiring only; the
// MODEM file is the board's).
Session StartGravden(const BoardDir& dir, const RunOptions& options = {});

// The bytes of each file, for scenarios that write a variant themselves.
std::string HostConfigBytes(const Board& board);  // MAZORIA.<n>
std::string ModemFileText(const ModemSpec& modem);
std::string PlayerRecordBytes(const PlayerSpec& player);
std::string PlayersFileBytes(const std::vector<PlayerSpec>& players);
std::string NameListText(const std::vector<std::string>& lines);
std::string StuffFileText(const StuffSpec& stuff);
std::string MessageFileBytes(const std::map<int, std::string>& messages);
std::string ShadeLogHeading();

// Node file names: "MAZORIA.CFG" / "MAZORIA.<n>", "MODEM.CFG" / "MODEM.<n>", "TimeLeft.<n>".
std::string HostConfigName(int node);
std::string ModemFileName(int node);
std::string TimeLeftName(int node);

// A data file's name relative to the board directory: the data directory and the name joined with
// nothing in between, as the module joins them ("data/" + "PLAYERS.DAT"; "data/GD" gives
// "data/GDPLAYERS.DAT"), backslashes read as separators.
std::string DataFileName(const Board& board, const std::string& name);

// Files of a board directory, by name relative to it.
void WriteFile(const BoardDir& dir, const std::string& name, std::string_view bytes);
std::string ReadFile(const BoardDir& dir, const std::string& name);  // "" when missing
bool FileExists(const BoardDir& dir, const std::string& name);
void RemoveFile(const BoardDir& dir, const std::string& name);
// Every file under the directory with its size and modification time, to show nothing changed.
std::map<std::string, std::string> Snapshot(const BoardDir& dir);
// The same without GRAVDEN.LOG, the file diagnoses go to when there is no system log.
std::map<std::string, std::string> SnapshotOfBoard(const BoardDir& dir);
// Where diagnoses go without a system log and without GRAVDEN_LOG: the board directory, the
// program's working directory.
constexpr const char* FALLBACK_LOG = "GRAVDEN.LOG";
// Whether a system logger listens on /dev/log (when none does, diagnoses go to FALLBACK_LOG).
bool SystemLogListening();

// PLAYERS.DAT read back, one 240-byte record each (a short last record as it stands).
std::vector<std::string> ReadPlayerRecords(const BoardDir& dir, const Board& board);
// A field of a record by its 1-based position and width, as stored (blanks kept).
std::string RecordField(const std::string& record, int position, int width);
// A record split back into its fields, trailing blanks cut.
PlayerSpec ParsePlayerRecord(const std::string& record);
