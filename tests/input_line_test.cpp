// Lines typed by the caller, through the real program: the ShadeLog's line of at most 55
// characters, with its length limit, backspace and DEL, back-quotes and a pasted piece.
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string DOORS_OPEN = " ABCDE*   123(";            // moduleData: both doors open
const std::string ENTRY_START = "`0 Crusher         - `2";  // a ShadeLog line before the words

// Through the lobby, the chamber and the hallway into the Lair; Grave Shade is killed and the
// caller says yes to the ShadeLog, so the line is being read.
::testing::AssertionResult ToTheWisdomLine(Session& run) {
    ::testing::AssertionResult step = WalkToTheLair(run);
    if (!step) return step;
    TypeKeys(run, CALLER, "K");
    step = WaitForText(run, CALLER, "(Y/N):");
    if (!step) return step;
    TypeKeys(run, CALLER, "Y");
    return WaitForText(run, CALLER, "What Will you say? \u2590");  // the mark: the line is read
}

struct LineCase {
    const char* name;
    std::vector<std::string> pieces;  // each arrives on its own; Enter follows
    std::string words;                // the words the ShadeLog gets
    std::string shown;                // the line as the caller's screen shows it (UTF-8)
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class WisdomLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(WisdomLine, IsStoredAsTyped) {
    const LineCase& c = GetParam();
    Board board = DefaultBoard();
    board.players[0].moduleData = DOORS_OPEN;
    board.shadeLog = true;
    BoardDir dir = MakeBoard(board);
    const std::string logName = board.dataDirectory + "SHADELOG.DAT";
    const std::string before = ReadFile(dir, logName);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(ToTheWisdomLine(run));
    for (const std::string& piece : c.pieces) {
        TypeKeys(run, CALLER, piece);
        PumpFor(run, 0.1);
    }
    ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? " + c.shown));
    TypeKeys(run, CALLER, "\r");
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    EXPECT_EQ(ReadFile(dir, logName), before + ENTRY_START + c.words + "\r\n");
}

const std::string FIFTY_FIVE = "The shade is gone and the den lies quiet; beware others";

INSTANTIATE_TEST_SUITE_P(
    Lines, WisdomLine,
    ::testing::Values(LineCase{"LimitOfFiftyFive", {FIFTY_FIVE, "!", "?"}, FIFTY_FIVE, FIFTY_FIVE},
                      LineCase{"Backspace", {"abx", "\b", "c"}, "abc", "abc"},
                      LineCase{"BackspaceOnAnEmptyLine", {"\b\b", "ok"}, "ok", "ok"},
                      // DEL is the Backspace key of most of today's terminals.
                      LineCase{"DelIsBackspace", {"abx", "\x7f", "c"}, "abc", "abc"},
                      LineCase{"BackQuotesKept", {"`%Hi `4there"}, "`%Hi `4there", "`%Hi `4there"},
                      // A paste arrives as one piece: no control byte, no key sequence and nothing past
                      // the limit gets in.
                      LineCase{"PastedPiece",
                               {"Hi\x01\x1b[2J" + FIFTY_FIVE + "\x1b[31m"},
                               "Hi" + FIFTY_FIVE.substr(0, 53),
                               "Hi" + FIFTY_FIVE.substr(0, 53)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
