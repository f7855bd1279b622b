// The lobby's command prompt on the caller's line, byte for byte; a key without a command; the
// normal way out by Enter, with the time file written back.
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// The colour sequences of the colour codes the prompt uses.
const std::string BRIGHT_WHITE = "\x1b[1;37;40m";  // `%
const std::string GREY = "\x1b[0;37;40m";          // `7
const std::string DARK_GREY = "\x1b[1;30;40m";     // `8
const std::string RED = "\x1b[0;31;40m";           // `4
const std::string LIGHT_RED = "\x1b[1;31;40m";     // `@
const std::string YELLOW = "\x1b[1;33;40m";        // `$

// The prompt as the line carries it, for a time text, the hit points and the level's maximum.
std::string LobbyPrompt(const std::string& time, const std::string& hits, const std::string& maxHits) {
    return "\r\n" + BRIGHT_WHITE + " T" + GREY + "i" + DARK_GREY + "me " + BRIGHT_WHITE + "R" + GREY + "e" +
           DARK_GREY + "maining: " + BRIGHT_WHITE + time + ", " + BRIGHT_WHITE + "H" + GREY + "i" +
           DARK_GREY + "ts: " + BRIGHT_WHITE + hits + DARK_GREY + " of " + BRIGHT_WHITE + maxHits + "\r\n" +
           BRIGHT_WHITE + " Y" + GREY + "o" + DARK_GREY + "ur " + BRIGHT_WHITE + "C" + GREY + "o" +
           DARK_GREY + "mmand? " + GREY + RED + "[" + LIGHT_RED + "SE" + YELLOW + "*" + RED + "]: " + YELLOW;
}

// The time texts the prompt can show within a few seconds of the start.
std::vector<std::string> TimesFrom(int minutes, int seconds) {
    std::vector<std::string> times;
    for (int i = 0; i < 5; ++i) {
        int total = minutes * 60 + seconds - i;
        std::string s = std::to_string(total % 60);
        times.push_back(std::to_string(total / 60) + ":" + (s.size() < 2 ? "0" : "") + s);
    }
    return times;
}

// Waits for the lobby prompt with one of the time texts; returns the one shown, or "".
std::string WaitForLobbyPrompt(Session& run, int minutes, int seconds, const std::string& hits,
                               const std::string& maxHits) {
    std::string shown;
    WaitUntil(run, [&] {
        for (const std::string& time : TimesFrom(minutes, seconds)) {
            if (CallerBytes(run).find(LobbyPrompt(time, hits, maxHits)) != std::string::npos) shown = time;
        }
        return !shown.empty();
    });
    return shown;
}

Session StartInTheLobby(const BoardDir& dir) {
    Session run = StartVisit(dir, DRIVER_MODE);
    EXPECT_TRUE(WaitForPause(run));
    TypeKeys(run, CALLER, "\r");
    return run;
}

TEST(RoomPrompt, LobbyPromptBytes) {
    Board board = DefaultBoard();
    board.players[0].hitPoints = "45";
    board.players[0].skillLevel = "3";  // the level's maximum is 50
    BoardDir dir = MakeBoard(board);
    Session run = StartInTheLobby(dir);
    EXPECT_NE(WaitForLobbyPrompt(run, 30, 0, "45", "50"), "") << Printable(CallerBytes(run));
}

// A key no command takes is echoed, then the line break, the answer from the message file and the
// prompt again, without a redraw.
TEST(RoomPrompt, KeyWithoutCommandGetsTheNoMatchAnswer) {
    Board board = DefaultBoard();
    board.messages[253] = "`4No such command.";
    BoardDir dir = MakeBoard(board);
    Session run = StartInTheLobby(dir);
    std::string time = WaitForLobbyPrompt(run, 30, 0, "45", "50");
    ASSERT_NE(time, "");
    size_t before = CallerBytes(run).size();
    TypeKeys(run, CALLER, "z");
    std::string answer = "z\r\n\r\n" + RED + "No such command.\r\n\r\n" + BRIGHT_WHITE + " T";
    ASSERT_TRUE(WaitForBytes(run, CALLER, answer));
    EXPECT_EQ(CallerBytes(run).find("\x1b[2J", before), std::string::npos) << "no redraw";
}

struct TimeFileCase {
    const char* name;
    const char* written;  // TimeLeft.1 as Mazoria left it
    int minutes;
    int seconds;
};

void PrintTo(const TimeFileCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeFile : public ::testing::TestWithParam<TimeFileCase> {};

// The time file is read in each of its forms, shown in the prompt, and written back on the normal
// way out (Enter in the lobby) as two lines of blank, digits, blank; the caller's inside mark is
// cleared in the record.
TEST_P(TimeFile, ReadShownAndWrittenBackOnLeaving) {
    const TimeFileCase& c = GetParam();
    Board board = DefaultBoard();
    board.timeLeft = c.written;
    BoardDir dir = MakeBoard(board);
    Session run = StartInTheLobby(dir);
    std::string shown = WaitForLobbyPrompt(run, c.minutes, c.seconds, "45", "50");
    ASSERT_NE(shown, "") << Printable(CallerBytes(run));
    TypeKeys(run, CALLER, "\r");
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);

    std::string timeFile = ReadFile(dir, "TimeLeft.1");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(timeFile, parts, std::regex(" (\\d+) \r\n (\\d+) \r\n")))
        << Printable(timeFile);
    int left = std::stoi(parts[1]) * 60 + std::stoi(parts[2]);
    int atStart = c.minutes * 60 + c.seconds;
    EXPECT_LE(left, atStart);
    EXPECT_GE(left, atStart - 5);
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), 37 + 12, 1), " ");
}

INSTANTIATE_TEST_SUITE_P(Forms, TimeFile,
                         ::testing::Values(TimeFileCase{"CommaOnOneLine", "7,30\r\n", 7, 30},
                                           TimeFileCase{"TwoLines", "7\r\n30\r\n", 7, 30},
                                           TimeFileCase{"AsTheModuleWritesIt", " 12 \r\n 5 \r\n", 12, 5},
                                           TimeFileCase{"LineFeedsOnly", "45\n0\n", 45, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Node 12 reads its own files and writes its own time file on leaving, and no other node's.
TEST(RoomPrompt, NodeTwelveWritesTimeLeft12) {
    Board board = DefaultBoard();
    board.node = 12;
    board.timeLeft = "9,0\r\n";
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE, "N12");
    ASSERT_TRUE(WaitForPause(run));
    TypeKeys(run, CALLER, "\r");
    ASSERT_NE(WaitForLobbyPrompt(run, 9, 0, "45", "50"), "");
    TypeKeys(run, CALLER, "*");
    ASSERT_TRUE(WaitForExit(run).exited);
    EXPECT_TRUE(std::regex_match(ReadFile(dir, "TimeLeft.12"), std::regex(" [89] \r\n \\d+ \r\n")))
        << Printable(ReadFile(dir, "TimeLeft.12"));
    EXPECT_FALSE(FileExists(dir, "TimeLeft.1"));
    EXPECT_FALSE(FileExists(dir, "TimeLeft.0"));
}

}  // namespace
