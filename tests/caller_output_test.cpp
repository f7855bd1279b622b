// What reaches the caller's line, byte for byte, and how the caller's terminal shows it.
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string CLEAR = "\x1b[2J\x1b[1;1H";  // DrawStatusLine: clear, then home through GotoXY

// Start-up clears the screen when the status line comes on and again after the caller is loaded;
// nothing reaches the line before. The title picture ends at row 22 with attributes reset, then
// the pause prompt goes to row 23 with each colour code as its exact sequence.
TEST(CallerOutput, StartUpClearsTwiceThenTitleAndPause) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForBytes(run, CALLER, PauseBytes()));
    const std::string& bytes = CallerBytes(run);
    EXPECT_EQ(Printable(bytes.substr(0, 2 * CLEAR.size())), Printable(CLEAR + CLEAR));
    EXPECT_TRUE(WaitForBytes(run, CALLER, "\x1b[22;1H\x1b[0m\x1b[23;1H" + PauseBytes(), 0));
    // The pause is the end of start-up's output: nothing more until a key.
    PumpFor(run, 0.3);
    EXPECT_EQ(Printable(bytes.substr(bytes.size() - PauseBytes().size())), Printable(PauseBytes()));
}

struct PauseKeyCase {
    const char* name;
    const char* key;
    const char* echo;  // what the pause echoes before it closes
};

void PrintTo(const PauseKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class PauseKey : public ::testing::TestWithParam<PauseKeyCase> {};

// Any key ends the pause; a printable one is echoed first. Then the prompt is closed in colour 7
// with 31 backspaces and a line end, and the main loop clears the screen for the first room.
TEST_P(PauseKey, ClosesThePromptAndClearsForTheRoom) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForBytes(run, CALLER, PauseBytes()));
    TypeKeys(run, CALLER, GetParam().key);
    std::string expected =
        PauseBytes() + GetParam().echo + "\x1b[0;37;40m" + std::string(31, '\b') + "\r\n" + CLEAR;
    EXPECT_TRUE(WaitForBytes(run, CALLER, expected));
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKey,
                         ::testing::Values(PauseKeyCase{"Enter", "\r", ""}, PauseKeyCase{"Letter", "x", "x"},
                                           PauseKeyCase{"Blank", " ", " "}, PauseKeyCase{"Tilde", "~", "~"},
                                           PauseKeyCase{"CtrlTFromTheLine", "\x14", ""},
                                           PauseKeyCase{"Cp437Byte", "\xAE", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caller's terminal shows the title's story in red inside the frames, and the pause prompt on
// row 23 in its three colours each way; the status line never reaches the caller.
TEST(CallerOutput, TitleAndPauseOnTheCallersScreen) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(TextAt(run.caller, 14, 12, 58), "You get a sinking feeling as the elevator descends slowly,");
    EXPECT_EQ(CellAt(run.caller, 14, 12).fg, 4);
    EXPECT_EQ(RowText(run.caller, 23), std::string(20, ' ') + PAUSE_TEXT);
    const int colours[] = {15, 7, 8, 8, 8, 8, 7, 15};
    const int columns[] = {21, 22, 23, 24, 48, 49, 50, 51};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CellAt(run.caller, 23, columns[i]).fg, colours[i]) << "column " << columns[i];
        EXPECT_EQ(CellAt(run.caller, 23, columns[i]).bg, 0) << "column " << columns[i];
    }
    EXPECT_EQ(ScreenText(run.caller).find("Chat"), std::string::npos);
    EXPECT_EQ(ScreenText(run.caller).find("Mins:"), std::string::npos);
}

// A pseudo-terminal, a socket and a pair of pipes carry the same bytes, and the caller's key comes
// back from each.
TEST(CallerOutput, SameBytesOverEveryKindOfLine) {
    std::string first;
    for (DriverLine kind : {LINE_PTY, LINE_SOCKET, LINE_PIPES}) {
        SCOPED_TRACE(kind == LINE_PTY ? "pty" : kind == LINE_SOCKET ? "socket" : "pipes");
        BoardDir dir = MakeBoard(DefaultBoard());
        RunOptions options = Options({"N1"});
        options.driverLine = kind;
        Session run = StartGravden(dir, options);
        ASSERT_TRUE(WaitForBytes(run, CALLER, PauseBytes()));
        TypeKeys(run, CALLER, "x");
        std::string closing = "x\x1b[0;37;40m" + std::string(31, '\b') + "\r\n" + CLEAR;
        ASSERT_TRUE(WaitForBytes(run, CALLER, closing));
        std::string bytes = CallerBytes(run).substr(0, CallerBytes(run).find(closing) + closing.size());
        if (first.empty()) first = bytes;
        EXPECT_EQ(Printable(bytes), Printable(first));
    }
}

}  // namespace
