// The harness's own reading of the two screens, with a shell printing known bytes: every scenario's
// colours and characters are only as right as this.
#include "support/harness.h"

#include <ostream>
#include <string>

#include "support/board.h"
#include "support/golden.h"
#include "support/screen.h"

namespace {

struct PrintCase {
    const char* name;
    LineMode mode;      // driver: the bytes go to the caller's line (CP437); local: to the console
    const char* bytes;  // printf format
    const char* text;   // the first cell's character, UTF-8
    int fg;
    int bg;
};

void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenReading : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ScreenReading, TextAndColoursOfTheFirstCell) {
    const PrintCase& c = GetParam();
    BoardDir dir;
    RunOptions options = Options({"-c", std::string("printf '") + c.bytes + "'"}, c.mode);
    options.program = "/bin/sh";
    Session run = StartProgram(dir.path, options);
    EXPECT_TRUE(WaitForExit(run).exited);
    Side side = c.mode == DRIVER_MODE ? CALLER : CONSOLE;
    CellInfo cell = CellAt(ScreenOf(run, side), 1, 1);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ScreenReading,
    ::testing::Values(PrintCase{"Cp437RuleBrightWhite", DRIVER_MODE, "\\033[1;37;40m\\304", "─", 15, 0},
                      PrintCase{"Cp437ShadeBlueOnCyan", DRIVER_MODE, "\\033[0;34;46m\\261", "▒", 1, 3},
                      PrintCase{"DarkGrey", DRIVER_MODE, "\\033[1;30;40mx", "x", 8, 0},
                      PrintCase{"Brown", DRIVER_MODE, "\\033[0;33;40mx", "x", 6, 0},
                      PrintCase{"DefaultColours", DRIVER_MODE, "x", "x", 7, 0},
                      PrintCase{"BrightByIndexOnConsole", LOCAL_MODE, "\\033[91;44mx", "x", 12, 1},
                      PrintCase{"Indexed256OnConsole", LOCAL_MODE, "\\033[38;5;11mx", "x", 14, 0},
                      PrintCase{"Utf8OnConsole", LOCAL_MODE, "\\342\\226\\223", "▓", 7, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A wait for text sees it in the row it stands in, and the raw bytes stay as the line carried them.
TEST(Harness, RawBytesAndCursor) {
    BoardDir dir;
    RunOptions options = Options({"-c", "printf '\\033[2J\\033[5;10Hab\\256'"}, DRIVER_MODE);
    options.program = "/bin/sh";
    Session run = StartProgram(dir.path, options);
    ASSERT_TRUE(WaitForText(run, CALLER, "ab«"));
    EXPECT_EQ(RowText(run.caller, 5), "         ab«");
    EXPECT_EQ(CursorOf(run.caller).row, 5);
    EXPECT_EQ(CursorOf(run.caller).column, 13);
    WaitForExit(run);
    EXPECT_EQ(CallerBytes(run), "\x1b[2J\x1b[5;10Hab\xAE");
}

}  // namespace

// A fast program can leave megabytes waiting between two reads; the screen takes them in one feed
// (libvterm alone overflows the stack on that) and shows their end, no character split.
TEST(Harness, MegabytesInOneFeed) {
    Screen screen = MakeScreen(24, 80, false);
    std::string row;
    for (int i = 0; i < 39; ++i)
        row += "█▒";
    std::string bytes;
    while (bytes.size() < 2'500'000)
        bytes += row + "\r\n";
    bytes += "█▒ the end";
    ScreenFeed(screen, bytes);
    EXPECT_EQ(RowText(screen, 24), "█▒ the end");
    EXPECT_EQ(screen.raw.size(), bytes.size());
}

// A screen golden holds only when every row is as given: the text at its column with blanks before
// and after it, and the colour of its first character that is not a blank.
TEST(ScreenGolden, EachRowsTextColumnAndColourMustHold) {
    Screen screen = MakeScreen(25, 80, true);
    ScreenFeed(screen, "\x1b[1;1H\x1b[0;31mRed\x1b[2;5H\x1b[1;33mYellow \xdb\x1b[3;1H  \x1b[0;32mGreen");
    EXPECT_TRUE(
        ScreenMatches(screen, {{1, "Red", 1, 4}, {2, "Yellow █", 5, 14}, {3, "  Green", 1, 2}, {4, ""}}));
    struct Case {
        const char* what;
        GoldenRow row;
    };
    const Case wrong[] = {
        {"another text", {1, "Rex"}},           {"part of the row", {2, "Yellow", 5}},
        {"another column", {2, "Yellow █", 4}}, {"another colour", {1, "Red", 1, 12}},
        {"text on a blank row", {4, "Red"}},    {"a colour for a blank row", {4, "", 1, 7}},
    };
    for (const Case& c : wrong)
        EXPECT_FALSE(ScreenMatches(screen, {c.row})) << c.what;
}
