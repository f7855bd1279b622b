// A caller whose terminal speaks UTF-8 (GRAVDEN_CHARSET=UTF-8 from the host) sees the same screens
// as a CP437 caller, and what it types arrives as CP437.
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

Session StartUtf8Visit(const BoardDir& dir) {
    RunOptions options = Options({"N1"});
    options.environment = {"GRAVDEN_CHARSET=UTF-8"};
    options.callerUtf8 = true;
    return StartGravden(dir, options);
}

// The title picture, its blocks and frames included, cell for cell in text and colour.
TEST(Utf8Caller, TheTitlePictureEqualsTheCp437One) {
    BoardDir cp437Dir = MakeBoard(DefaultBoard());
    BoardDir utf8Dir = MakeBoard(DefaultBoard());
    Session cp437 = StartVisit(cp437Dir, DRIVER_MODE);
    Session utf8 = StartUtf8Visit(utf8Dir);
    ASSERT_TRUE(WaitForPause(cp437));
    ASSERT_TRUE(WaitForPause(utf8));
    EXPECT_NE(CallerBytes(utf8), CallerBytes(cp437)) << "the UTF-8 line carries other bytes";
    int graphics = 0;
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const CellInfo want = CellAt(cp437.caller, row, column);
            const CellInfo got = CellAt(utf8.caller, row, column);
            EXPECT_EQ(got.text, want.text) << row << "," << column;
            EXPECT_EQ(got.fg, want.fg) << row << "," << column;
            EXPECT_EQ(got.bg, want.bg) << row << "," << column;
            if (want.text.size() > 1) ++graphics;
        }
    }
    EXPECT_GT(graphics, 100) << "the picture's frames and blocks are compared too";
}

// Characters typed in UTF-8 are CP437 characters in the statue's five-letter field; one CP437 lacks
// is dropped and takes no place.
TEST(Utf8Caller, TypedCharactersArriveAsCp437) {
    Board board = DefaultBoard();
    board.players[0].moduleData = State('0', "ACBDE", ' ', ' ', '0', "123", ' ');
    BoardDir dir = MakeBoard(board);
    Session run = StartUtf8Visit(dir);
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(Command(run, "e"));
    const size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, "l");
    // The cursor mark, in UTF-8, that InputLine shows once it has dropped the type-ahead.
    ASSERT_TRUE(WaitUntil(run, [&] { return CallerBytes(run).find("\u2590\b", from) != std::string::npos; }));
    TypeKeys(run, CALLER, "é€ñÄ▒xy");
    EXPECT_TRUE(WaitForText(run, CALLER, "éñÄ▒x\u2590")) << "five characters, the euro sign dropped";
    EXPECT_FALSE(ScreenHolds(run.caller, "xy"));
}

}  // namespace
