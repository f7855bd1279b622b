// A real caller: the Debian telnet client, connected over 127.0.0.1 to a listener that hands the
// accepted call to gravden in driver mode. Enter is one key, the client's negotiation changes
// nothing, and a 255 the module sends reaches the client once.
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string NO_MATCH = "You can't do that here.";
const std::string STATUE_GUESS_READY = "\xde\b";  // the cursor mark InputLine shows when it is ready

Session StartTelnetVisit(const BoardDir& dir) {
    RunOptions options = Options({"N1"});
    options.driverLine = LINE_TELNET;
    return StartGravden(dir, options);
}

TEST(TelnetCaller, EnterIsOneKeyAndTheNegotiationChangesNothing) {
    Board board = DefaultBoard();
    board.players[0].moduleData = State('0', "ACBDE", ' ', ' ', '0', "123", ' ');
    BoardDir dir = MakeBoard(board);
    Session run = StartTelnetVisit(dir);
    // The client answered the host's WILL ECHO and WILL SGA before the title screen was drawn; the
    // pause still waits.
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(StaysAt(run, CallerBytes(run).size()));

    // Enter (CR NUL from the client) ends the pause and nothing else: one room prompt, no answer
    // that no command matched.
    ASSERT_TRUE(Command(run, "\r"));
    EXPECT_TRUE(StaysAt(run, CallerBytes(run).size()));
    EXPECT_EQ(PromptCount(run), 1);
    ASSERT_TRUE(Command(run, "e"));
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    ASSERT_TRUE(Command(run, "\r"));  // the Chamber's default: back to the Lobby
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Lobby of the Lair"));
    EXPECT_TRUE(StaysAt(run, CallerBytes(run).size()));
    EXPECT_EQ(PromptCount(run), 3);
    EXPECT_FALSE(ScreenHolds(run.caller, NO_MATCH)) << DescribeScreen(run.caller);

    // At the statue the guess ends with Enter; the result's pause waits for a key of its own.
    ASSERT_TRUE(Command(run, "e"));
    size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, "l");
    ASSERT_TRUE(
        WaitUntil(run, [&] { return CallerBytes(run).find(STATUE_GUESS_READY, from) != std::string::npos; }));
    TypeKeys(run, CALLER, "acbde\r");
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(StaysAt(run, CallerBytes(run).size())) << "the pause was dismissed by Enter's second byte";
    ASSERT_TRUE(Command(run, "x"));
    EXPECT_EQ(PromptCount(run), 5);

    HangUp(run);
    ExitResult end = WaitForExit(run);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
}

// A host that hands the call over without negotiating anything: the module itself asks the client
// for character mode, so one key acts at once, with no Enter after it.
TEST(TelnetCaller, WithoutTheHostsNegotiationOneKeyActsAtOnce) {
    BoardDir dir = MakeBoard(DefaultBoard());
    RunOptions options = Options({"N1"});
    options.driverLine = LINE_TELNET;
    options.harnessAsksCharacterMode = false;
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(Command(run, " "));
    ASSERT_TRUE(Command(run, "e"));
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    EXPECT_EQ(PromptCount(run), 2);
    EXPECT_FALSE(ScreenHolds(run.caller, NO_MATCH)) << DescribeScreen(run.caller);
    HangUp(run);
    ExitResult end = WaitForExit(run);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
}

// A game name holding a 255 goes over the telnet line doubled, and the client shows it once.
TEST(TelnetCaller, A255ReachesTheClientOnce) {
    Board board = DefaultBoard();
    board.players[0].name =
        "Crus\xff"
        "her";
    board.nameList = {
        "John Caller~Crus\xff"
        "her"};
    BoardDir dir = MakeBoard(board);
    Session run = StartTelnetVisit(dir);
    ASSERT_TRUE(EnterTheDen(run));
    size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, "v");
    ASSERT_TRUE(WaitForPause(run));
    const std::string shown = CallerBytes(run).substr(from);
    EXPECT_NE(shown.find("Crus\xff"
                         "her"),
              std::string::npos)
        << Printable(shown);
    EXPECT_EQ(shown.find("\xff\xff"), std::string::npos) << Printable(shown);
}

}  // namespace
