// Hit points below 1 after any command end the visit by the killed path, whatever the command
// answered: message 99, the killed mark, a 2-second pause and the normal leave with the time file.
// Under faketime at ten times speed, so the pause passes quickly.
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

struct KilledCase {
    const char* name;
    const char* hitPoints;
    const char* key;  // at the lobby's prompt
};

void PrintTo(const KilledCase& c, std::ostream* out) {
    *out << c.name;
}

class Killed : public ::testing::TestWithParam<KilledCase> {};

TEST_P(Killed, AfterTheCommand) {
    const KilledCase& c = GetParam();
    Board board = DefaultBoard();
    board.players[0].hitPoints = c.hitPoints;
    board.messages[99] = "`@You died.";
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    UseFakeTime(options, "+0 x10");
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    TypeKeys(run, CALLER, "\r");
    ASSERT_TRUE(WaitForBytes(run, CALLER, "\x1b[0;31;40m]: \x1b[1;33;40m"));  // the prompt's end
    size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, c.key);
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);

    // The key's echo (if printable) and line break, then the killed texts; no answer of the command.
    std::string echo = c.key[0] >= 32 ? c.key : "";
    EXPECT_EQ(Printable(CallerBytes(run).substr(from)),
              Printable(echo + "\r\n\x1b[1;31;40mYou died.\r\n\r\n\r\n"));
    std::string record = ReadPlayerRecords(dir, board).at(0);
    EXPECT_EQ(RecordField(record, 37 + 1, 1), "^");
    EXPECT_EQ(RecordField(record, 37 + 12, 1), " ");
    EXPECT_NE(ReadFile(dir, "TimeLeft.1"), board.timeLeft) << "written back on the way out";
}

INSTANTIATE_TEST_SUITE_P(Keys, Killed,
                         ::testing::Values(KilledCase{"NoMatch", "0", "z"}, KilledCase{"Leave", "0", "\r"},
                                           KilledCase{"NegativeHits", "-5", "z"},
                                           KilledCase{"EmptyHits", "", "z"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
