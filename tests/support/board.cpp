// The board builder: Mazoria's files from plain structs.
#include "support/board.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Cuts text that is too long and pads text that is too short, so the result is exactly `width`
// bytes. The fixed positions in every record built here rest on that: Fit("Crusher", 15) is the 7
// letters and 8 spaces.
std::string Fit(std::string_view text, size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Takes off Fit's padding. Leading and inner spaces stay, and a field of nothing but spaces
// becomes empty.
std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Nothing is escaped, so an item must not hold a quote itself. Keep commas out too: the start-up
// tests cut Stuff.Dat by counting commas.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The comma goes before each item but the first, so none trails. An empty list still gives its CR
// LF, which keeps the later lists on their own lines.
std::string TextList(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i)
        line += (i ? "," : "") + Quoted(items[i]);
    return line + "\r\n";
}

std::string NumberList(const std::vector<long long>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i)
        line += (i ? "," : "") + std::to_string(items[i]);
    return line + "\r\n";
}

// Node 0 takes the caller's fixed extension and any other node its number, as in MODEM.CFG and
// MODEM.1.
std::string NodeExtension(int node, const char* nodeZero) {
    return node == 0 ? std::string(nodeZero) : std::to_string(node);
}

// Makes missing parent directories first, so a board may name a data directory that does not exist
// yet. An existing file is replaced whole.
void WriteBytes(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, since it leaves the stream in its failed state. The test is
    // marked as failed but runs on.
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Numbers are passed as text because the record stores them as text. Fields without a parameter
// keep PlayerSpec's own defaults.
PlayerSpec Player(const std::string& name, const std::string& sex, const std::string& level,
                  const std::string& hits, const std::string& experience, const std::string& weapon,
                  const std::string& defense) {
    PlayerSpec player;
    player.name = name;
    player.sex = sex;
    player.skillLevel = level;
    player.hitPoints = hits;
    player.experience = experience;
    player.weaponCode = weapon;
    player.defenseCode = defense;
    return player;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The player list's column headings, over the visible columns of its rows: mark 3, sex 3, name 20,
// level 7, experience 14, alive 8, clan 7, marks 6, one flag.
std::string CastHeadings() {
    // The colour code stays outside Fit, so it uses up none of the visible columns, which come to
    // 69 with the final flag.
    return "`%" + Fit("", 3) + Fit("S", 3) + Fit("Name", 20) + Fit("Level", 7) + Fit("Experience", 14) +
           Fit("Alive", 8) + Fit("Clan", 7) + Fit("Marks", 6) + "Q";
}

}  // namespace

// The list lengths matter as much as the values: 13 items in lists 1 to 4, 11 in lists 12 and 14,
// 12 in the others. The start-up tests expect diagnoses such as "item 5 of 13 in list 3" and "item
// 11 of 11 in list 14", so a changed length needs a change there.
StuffSpec DefaultStuff() {
    StuffSpec stuff;
    stuff.defenseNames = {"Nothing",      "Rags",          "Leather Vest", "Padded Coat", "Chain Shirt",
                          "Scale Mail",   "Ring Mail",     "Banded Mail",  "Plate Armor", "Shadow Cloak",
                          "Mirror Plate", "Crystal Armor", "Void Armor"};
    stuff.defenseNotes = {"(you feel a draft)", "(smelly)",      "(creaks)",   "(warm)",
                          "(jingles)",          "(shiny)",       "(heavy)",    "(solid)",
                          "(clanks)",           "(hard to see)", "(blinding)", "(hums softly)",
                          "(not really there)"};
    stuff.weaponNames = {"Bare Hands",  "Stick",        "Rusty Knife", "Club",       "Short Sword",
                         "Mace",        "Battle Axe",   "Long Sword",  "War Hammer", "Flaming Sword",
                         "Frost Blade", "Thunder Maul", "Soul Reaver"};
    stuff.weaponNotes = {"(ouch)",        "(splinters)", "(tetanus free)", "(thump)", "(pointy)",
                         "(spiked)",      "(chop chop)", "(gleaming)",     "(bonk)",  "(hot to touch)",
                         "(cold as ice)", "(rumbles)",   "(hungry)"};
    stuff.list5 = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    stuff.levelMaxHits = {20, 35, 50, 70, 95, 125, 160, 200, 250, 310, 380, 460};
    stuff.list7 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    stuff.list8 = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    stuff.list9 = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    stuff.levelBucks = {100, 250, 500, 900, 1500, 2500, 4000, 6000, 9000, 13000, 18000, 25000};
    stuff.levelExperience = {50, 120, 250, 450, 800, 1300, 2000, 3000, 4500, 6500, 9000, 12500};
    stuff.list12 = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000};
    stuff.list13 = {3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    stuff.list14 = {"Peasant", "Squire", "Footman", "Scout", "Knight",         "Captain",
                    "Baron",   "Count",  "Marquis", "Duke",  "Lord of Mazoria"};
    return stuff;
}

// The error reports (225-227) are printed on the sysop's screen as they stand, so they hold no
// colour codes.
std::map<int, std::string> DefaultMessages() {
    // MessageFileBytes cuts a text after 78 characters, colour codes included. The rule of message
    // 130 takes 75 and the headings of message 144 take 71.
    return {
        {99, "`@You have been slain!  `7Your spirit drifts back to Mazoria."},
        {130, "`8" + Repeat("-=", 36) + "-"},
        {131, "`%                          Your Mazoria Statistics"},
        {143, "`@Your time in Mazoria is up for today!  `7Come back tomorrow."},
        {144, CastHeadings()},
        {147, "`#You have been touched by the plague, healer needed!"},
        {225, "Error: the item tables could not be loaded."},
        {226, "Error: the game hit a problem and has to stop."},
        {227, "Error: the player name list could not be read."},
        {253, "`4You can't do that here.  `7Try again."},
    };
}

Board DefaultBoard() {
    Board board;
    board.players = {
        Player("Crusher", "M", "3", "45", "1200", "C", "B"),
        Player("Lady Vex", "F", "5", "95", "4800", "E", "D"),
        Player("Old Gus", "M", "1", "20", "30", "A", "0"),
    };
    // The part after the tilde must match a player's name above; this is what ties a caller to a
    // record.
    board.nameList = {"John Caller~Crusher", "Vexy Smith~Lady Vex", "Gus Miller~Old Gus"};
    return board;
}

// Sets only the port and the driver flag: 0 and 0 for local, 1 and 1 for the driver, 1 and 0 for
// any other mode. Call it before the board is written, since the values reach the program through
// the modem file.
void UseLineMode(Board& board, LineMode mode) {
    board.modem.port = mode == LOCAL_MODE ? 0 : 1;
    board.modem.useFossil = mode == DRIVER_MODE ? 1 : 0;
}

// The directory and the name are joined with nothing between them, so dataDirectory must end in a
// slash or backslash. Backslashes are turned so that the path works on this host, while
// HostConfigBytes writes the directory as it was given.
std::string DataFileName(const Board& board, const std::string& name) {
    std::string path = board.dataDirectory + name;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string HostConfigName(int node) {
    return "MAZORIA." + NodeExtension(node, "CFG");
}
std::string ModemFileName(int node) {
    return "MODEM." + NodeExtension(node, "CFG");
}
// Node 0 gets no special extension here, unlike the two names above: it gives TimeLeft.0.
std::string TimeLeftName(int node) {
    return "TimeLeft." + std::to_string(node);
}

// Eight records of RECORD_LENGTH bytes with no line ends, each known only by its place. The data
// directory is the sixth, after five full records. Rewriting this file alone points the program
// elsewhere while the data files stay put, as the missing-directory test does.
std::string HostConfigBytes(const Board& board) {
    const std::string records[] = {"Mazoria BBS",
                                   board.newsFile,
                                   "C:\\MAZORIA\\",
                                   "C:\\MAZORIA\\ANSI\\",
                                   "C:\\MAZORIA\\MENUS\\",
                                   board.dataDirectory,
                                   "1",
                                   "0"};
    std::string bytes;
    for (const auto& record : records)
        bytes += Fit(record, RECORD_LENGTH);
    return bytes;
}

// Nine lines in a fixed order. Without the last one the program reports input past end of file,
// which the eight-item test relies on.
std::string ModemFileText(const ModemSpec& modem) {
    std::ostringstream out;
    out << modem.callerName << "\r\n"
        << modem.port << "\r\n"
        << modem.irq << "\r\n"
        << modem.dataBits << "\r\n"
        << modem.parity << "\r\n"
        << modem.stopBits << "\r\n"
        << modem.baud << "\r\n"
        << modem.flowControl << "\r\n"
        << modem.useFossil << "\r\n";
    return out.str();
}

std::string PlayerRecordBytes(const PlayerSpec& p) {
    // A raw record wins over all the fields, so a test can write contents that the fields could
    // not express. It is still cut or padded to a full record, to keep the following players in
    // place.
    if (!p.raw.empty()) return Fit(p.raw, PLAYER_RECORD_BYTES);
    // The widths add up to 240 bytes, and ParsePlayerRecord holds the matching positions. The
    // flags, for example, follow 15 + 8 + 8 + 1 + 4 = 36 bytes and so start at position 37. A
    // changed width moves every later field, so change both functions together.
    std::string bytes = Fit(p.name, 15) + Fit(p.bucksOnHand, 8) + Fit(p.bucksStashed, 8) + Fit(p.sex, 1) +
                        Fit(p.hostField33, 4) + Fit(p.flags, 20) + Fit(p.weaponCode, 1) +
                        Fit(p.defenseCode, 1) + Fit(p.hitPoints, 8) + Fit(p.experience, 8) +
                        Fit(p.skillLevel, 2) + Fit(p.hostField77, 10) + Fit(p.closetFights, 2) +
                        Fit(p.playerFights, 1) + Fit(p.hostField90, 3) + Fit(p.doorGuardName, 10) +
                        Fit(p.doorGuardValue, 8) + Fit(p.moduleData, 128) + Fit(p.tail, 2);
    return bytes;
}

// Records follow each other with no header or line ends. No players gives an empty file, not a
// missing one.
std::string PlayersFileBytes(const std::vector<PlayerSpec>& players) {
    std::string bytes;
    for (const auto& player : players)
        bytes += PlayerRecordBytes(player);
    return bytes;
}

// Lines are written as they stand, and an empty string becomes an empty line, which the empty-line
// tests need.
std::string NameListText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The order of the lists is the file format: four of text, nine of numbers, one of text, each on
// its own line.
std::string StuffFileText(const StuffSpec& s) {
    return TextList(s.defenseNames) + TextList(s.defenseNotes) + TextList(s.weaponNames) +
           TextList(s.weaponNotes) + NumberList(s.list5) + NumberList(s.levelMaxHits) + NumberList(s.list7) +
           NumberList(s.list8) + NumberList(s.list9) + NumberList(s.levelBucks) +
           NumberList(s.levelExperience) + NumberList(s.list12) + NumberList(s.list13) + TextList(s.list14);
}

// Records are 78 characters of text and CR LF, so the file also reads as a text file.
std::string MessageFileBytes(const std::map<int, std::string>& messages) {
    // The map is sorted, so its last key is the highest message number and sets the length of the
    // file.
    int last = messages.empty() ? 0 : messages.rbegin()->first;
    std::string bytes;
    for (int number = 1; number <= last; ++number) {
        auto found = messages.find(number);
        // A number without a message gets a blank record, so that message n always starts at byte
        // (n - 1) * 80: message 99 at 7840.
        bytes += Fit(found == messages.end() ? "" : found->second, RECORD_LENGTH - 2) + "\r\n";
    }
    return bytes;
}

std::string ShadeLogHeading() {
    std::string rule = "`8";
    for (int i = 0; i < 36; ++i)
        rule += "=-";
    return rule + "\r\n" + "`%" + std::string(31, ' ') + "The ShadeLog\r\n" + rule + "\r\n" + "   \r\n" +
           "`0 Dr. Voskin      - `9Seek out the Grave Shade and beware, for she is EVIL.\r\n";
}

// Both the data directory and the news file must be relative, because joining an absolute path
// would drop the board directory and write outside it.
void WriteBoard(const std::string& directory, const Board& board) {
    fs::path dir(directory);
    WriteBytes((dir / HostConfigName(board.node)).string(), HostConfigBytes(board));
    WriteBytes((dir / ModemFileName(board.node)).string(), ModemFileText(board.modem));
    WriteBytes((dir / TimeLeftName(board.node)).string(), board.timeLeft);
    WriteBytes((dir / DataFileName(board, "PLAYERS.DAT")).string(), PlayersFileBytes(board.players));
    WriteBytes((dir / DataFileName(board, "NAMELIST.DAT")).string(), NameListText(board.nameList));
    WriteBytes((dir / DataFileName(board, "Stuff.Dat")).string(), StuffFileText(board.stuff));
    WriteBytes((dir / DataFileName(board, "Modulex.dat")).string(), MessageFileBytes(board.messages));
    // The log is optional, so a test can also start from a board that has none.
    if (board.shadeLog) WriteBytes((dir / DataFileName(board, "SHADELOG.DAT")).string(), ShadeLogHeading());
    std::string news = board.newsFile;
    for (char& c : news) {
        if (c == '\\') c = '/';
    }
    // An empty name is skipped because the path would then be the board directory itself, which
    // cannot be opened for writing.
    if (!news.empty()) WriteBytes((dir / news).string(), "");
}

BoardDir::BoardDir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gravden-board.XXXXXX";
    // mkdtemp replaces the X's inside `pattern`, which then holds the real name. On failure `path`
    // stays empty, which MakeBoard and the destructor take to mean that there is no directory.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp " << pattern;
        return;
    }
    path = pattern;
}

BoardDir::BoardDir(BoardDir&& other) noexcept : path(std::move(other.path)) {
    // Only one object may own the directory. A moved-from string need not be empty, and a path
    // left here would let this destructor delete a board still in use.
    other.path.clear();
}

BoardDir& BoardDir::operator=(BoardDir&& other) noexcept {
    // Without this check a self-move would end by clearing the object's own path.
    if (this != &other) {
        path = std::move(other.path);
        other.path.clear();
    }
    return *this;
}

BoardDir::~BoardDir() {
    // GRAVDEN_KEEP_BOARDS keeps the boards for inspection if it is set at all, even to an empty
    // value.
    if (path.empty() || getenv("GRAVDEN_KEEP_BOARDS")) return;
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the whole test run.
    fs::remove_all(path, ignored);
}

BoardDir MakeBoard(const Board& board) {
    BoardDir dir;
    // With an empty path the file names would be relative, and the board would land in the current
    // directory.
    if (!dir.path.empty()) WriteBoard(dir.path, board);
    return dir;
}

// Keep `dir` alive as long as the session, since its destructor deletes the files the program
// works on.
Session StartGravden(const BoardDir& dir, const RunOptions& options) {
    return StartProgram(dir.path, options);
}

void WriteFile(const BoardDir& dir, const std::string& name, std::string_view bytes) {
    WriteBytes((fs::path(dir.path) / name).string(), bytes);
}

// A missing file reads as an empty string, just like an empty one; FileExists tells them apart.
std::string ReadFile(const BoardDir& dir, const std::string& name) {
    std::ifstream in(fs::path(dir.path) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool FileExists(const BoardDir& dir, const std::string& name) {
    return fs::exists(fs::path(dir.path) / name);
}

// A missing file is no error. A symbolic link is removed itself, not its target.
void RemoveFile(const BoardDir& dir, const std::string& name) {
    std::error_code ignored;
    fs::remove(fs::path(dir.path) / name, ignored);
}

// The program may write its diagnosis to the fallback log, so that file is left out; otherwise the
// "nothing may be written" comparisons would fail on it.
std::map<std::string, std::string> SnapshotOfBoard(const BoardDir& dir) {
    std::map<std::string, std::string> files = Snapshot(dir);
    files.erase(FALLBACK_LOG);
    return files;
}

// Tries to connect, because a socket file can remain with nobody listening. The tests look for the
// diagnosis in the fallback log only when this is false.
bool SystemLogListening() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/dev/log");
    // A connection succeeds only with the listener's own socket type, so both are tried.
    for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (reached) return true;
    }
    return false;
}

// Maps each relative name to its modification time and, for regular files, its contents. A file
// rewritten with the same bytes therefore still shows as changed.
std::map<std::string, std::string> Snapshot(const BoardDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
        std::string name = entry.path().lexically_relative(dir.path).string();  // resolves no link
        struct stat info {};
        // stat follows links, so a link that points to itself fails here and is left out, before
        // is_regular_file is asked about it.
        if (stat(entry.path().c_str(), &info) != 0) continue;
        std::string description =
            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        if (entry.is_regular_file()) description += " " + ReadFile(dir, name);
        files[name] = description;
    }
    return files;
}

std::vector<std::string> ReadPlayerRecords(const BoardDir& dir, const Board& board) {
    std::string bytes = ReadFile(dir, DataFileName(board, "PLAYERS.DAT"));
    std::vector<std::string> records;
    for (size_t at = 0; at < bytes.size(); at += PLAYER_RECORD_BYTES) {
        // A file that is not a whole number of records ends in a short one: 500 bytes give pieces
        // of 240, 240 and 20.
        records.push_back(bytes.substr(at, PLAYER_RECORD_BYTES));
    }
    return records;
}

std::string RecordField(const std::string& record, int position, int width) {
    // Positions count from 1. One outside the record gives an empty field, where substr would
    // throw for a start past the end.
    if (position < 1 || static_cast<size_t>(position) > record.size()) return "";
    return record.substr(static_cast<size_t>(position - 1), static_cast<size_t>(width));
}

// The reverse of PlayerRecordBytes. Each position is the one before plus its width: hit points at
// 59 take 8 bytes, so experience starts at 67. Trimmed fields get their spaces back from Fit when
// written again.
PlayerSpec ParsePlayerRecord(const std::string& record) {
    auto field = [&record](int position, int width) {
        return TrimRight(RecordField(record, position, width));
    };
    PlayerSpec p;
    p.name = field(1, 15);
    p.bucksOnHand = field(16, 8);
    p.bucksStashed = field(24, 8);
    p.sex = field(32, 1);
    p.hostField33 = field(33, 4);
    p.flags = RecordField(record, 37, 20);  // kept whole: its characters are marks by position
    p.weaponCode = field(57, 1);
    p.defenseCode = field(58, 1);
    p.hitPoints = field(59, 8);
    p.experience = field(67, 8);
    p.skillLevel = field(75, 2);
    p.hostField77 = field(77, 10);
    p.closetFights = field(87, 2);
    p.playerFights = field(89, 1);
    p.hostField90 = field(90, 3);
    p.doorGuardName = field(93, 10);
    p.doorGuardValue = field(103, 8);
    p.moduleData = RecordField(record, 111, 128);  // kept whole, as the module carries it
    p.tail = RecordField(record, 239, 2);
    return p;
}
