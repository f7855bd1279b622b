// gravden-setup's title menu and confirmation on a real terminal.
#include <signal.h>
#include <sys/wait.h>
#include <vterm_keycodes.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"

namespace {

// One key as the sysop presses it: bytes, or a key without a character.
struct Key {
    // Left empty for a key that has no character; Press does not look at it once vtermKey is set.
    std::string bytes;
    // Zero means that the key is plain bytes. A value here wins over bytes.
    int vtermKey = 0;
};

// Sends one key by the route its fields choose: a vtermKey goes through the console's terminal
// emulation, bytes go to the program as written. Nothing here waits for the program to react, so a
// caller that needs the redraw must wait for it.
void Press(Session& run, const Key& key) {
    if (key.vtermKey != 0) {
        PressConsoleKey(run, key.vtermKey);
    } else {
        TypeKeys(run, CONSOLE, key.bytes);
    }
}

const Key UP{"", VTERM_KEY_UP};
const Key DOWN{"", VTERM_KEY_DOWN};
const Key ENTER{"\r"};

// Where the keys must lead. The two screens are told apart by their titles; PROGRAM_ENDS asks for
// a normal exit.
enum Outcome { INSTALL_SCREEN, UNINSTALL_SCREEN, PROGRAM_ENDS };

struct MenuCase {
    const char* name;
    std::vector<Key> keys;
    Outcome outcome;
};

// Each case gets a fresh program, whose marker starts on the install item, so Enter alone
// installs. With three items, three downs go install, uninstall, exit and back to install.
TEST(SetupMenu, KeysChooseTheItems) {
    const MenuCase cases[] = {
        {"a", {{"a"}}, INSTALL_SCREEN},
        {"A", {{"A"}}, INSTALL_SCREEN},
        {"b", {{"b"}}, UNINSTALL_SCREEN},
        {"c", {{"c"}}, PROGRAM_ENDS},
        {"C", {{"C"}}, PROGRAM_ENDS},
        {"F7", {{"", VTERM_KEY_FUNCTION(7)}}, INSTALL_SCREEN},
        {"F8", {{"", VTERM_KEY_FUNCTION(8)}}, UNINSTALL_SCREEN},
        {"F9", {{"", VTERM_KEY_FUNCTION(9)}}, PROGRAM_ENDS},
        {"Enter", {ENTER}, INSTALL_SCREEN},
        {"space", {{" "}}, INSTALL_SCREEN},
        {"down, Enter", {DOWN, ENTER}, UNINSTALL_SCREEN},
        {"up wraps to exit", {UP, ENTER}, PROGRAM_ENDS},
        {"down wraps to install", {DOWN, DOWN, DOWN, ENTER}, INSTALL_SCREEN},
        {"P moves down", {{"P"}, ENTER}, UNINSTALL_SCREEN},
        {"H moves up", {{"H"}, ENTER}, PROGRAM_ENDS},
        {"1, h and p do nothing", {DOWN, {"1"}, {"h"}, {"p"}, ENTER}, UNINSTALL_SCREEN},
        {"Esc", {{"\x1b"}}, PROGRAM_ENDS},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardDir dir;
        Session run = StartSetup(dir);
        for (const Key& key : c.keys)
            Press(run, key);
        if (c.outcome == PROGRAM_ENDS) {
            ExitResult end = WaitForExit(run);
            EXPECT_TRUE(end.exited);
            EXPECT_EQ(end.status, 0);
            continue;
        }
        // Both titles hold "Installing Grave Shade's Den"; only the leading "Un-" and the trailing
        // "IGM" keep one from passing for the other.
        const char* title = c.outcome == INSTALL_SCREEN ? "Installing Grave Shade's Den IGM"
                                                        : "Un-Installing Grave Shade's Den";
        EXPECT_TRUE(WaitForText(run, CONSOLE, title));
        EXPECT_TRUE(WaitForText(run, CONSOLE, "Complete path to MASTER MAZORIA directory."));
    }
}

// Terminals send the arrows in either form, whatever their keypad mode: both move the marker,
// and neither is read as the Esc that ends the program.
TEST(SetupMenu, ArrowsInBothFormsMoveTheMarker) {
    struct ArrowCase {
        const char* name;
        // Raw bytes rather than a Key, so the case decides which form is sent and the terminal
        // emulation has no say in it.
        std::string keys;
        Outcome outcome;
    };
    // The last case goes from row 10 to 11, 12 and back to 11. In a new case, mind that \x takes
    // every hex digit after it: "\x1b[B" ends at the bracket, but a B straight after 1b would
    // become part of the number.
    const ArrowCase cases[] = {
        {"CSI down", "\x1b[B", UNINSTALL_SCREEN},
        {"SS3 down", "\x1bOB", UNINSTALL_SCREEN},
        {"CSI up wraps to exit", "\x1b[A", PROGRAM_ENDS},
        {"SS3 up wraps to exit", "\x1bOA", PROGRAM_ENDS},
        {"CSI down twice, SS3 up", "\x1b[B\x1b[B\x1bOA", UNINSTALL_SCREEN},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardDir dir;
        Session run = StartSetup(dir);
        TypeKeys(run, CONSOLE, c.keys);
        // The items stand on rows 10 to 12, install first. No case here ends on install, so one
        // that does needs its own row here and its own title below.
        const int row = c.outcome == PROGRAM_ENDS ? 12 : 11;
        ASSERT_TRUE(WaitUntil(run, [&] { return CellAt(run.console, row, 26).text == "$"; }))
            << DescribeScreen(run.console);
        // Checked before Enter is sent: in the exit cases Enter ends the program too, and an end
        // caused by a misread Esc would look the same afterwards.
        EXPECT_TRUE(Running(run));
        TypeKeys(run, CONSOLE, "\r");
        if (c.outcome == PROGRAM_ENDS) {
            EXPECT_TRUE(WaitForExit(run).exited);
            continue;
        }
        EXPECT_TRUE(WaitForText(run, CONSOLE, "Un-Installing Grave Shade's Den"));
    }
}

// True when the marker stands on the given row and on neither of the other two. For row 11, a
// marker left behind on row 10 fails just as a missing one on row 11 does.
bool MarkerOn(Session& run, int row) {
    for (int r = 10; r <= 12; ++r) {
        if ((CellAt(run.console, r, 26).text == "$") != (r == row)) return false;
    }
    return true;
}

TEST(SetupMenu, MarkerMovesWrapsAndCyclesItsColour) {
    BoardDir dir;
    Session run = StartSetup(dir);
    EXPECT_TRUE(WaitUntil(run, [&] { return MarkerOn(run, 10); })) << DescribeScreen(run.console);
    Press(run, DOWN);
    EXPECT_TRUE(WaitUntil(run, [&] { return MarkerOn(run, 11); })) << DescribeScreen(run.console);
    // Two ups from row 11: the first reaches row 10, the second wraps to row 12. The down that
    // follows wraps back to row 10, the row where the colours are sampled below.
    Press(run, UP);
    Press(run, UP);
    EXPECT_TRUE(WaitUntil(run, [&] { return MarkerOn(run, 12); })) << DescribeScreen(run.console);
    Press(run, DOWN);
    EXPECT_TRUE(WaitUntil(run, [&] { return MarkerOn(run, 10); })) << DescribeScreen(run.console);

    // Yellow, light green, light red, light magenta: the marker's colour keeps changing.
    std::set<int> seen;
    // The condition also collects: each call adds the colour it finds, and four different ones end
    // the wait. Its result is not needed, since the comparison below fails on a missing colour as
    // well as on an unexpected one.
    WaitUntil(run, [&] {
        seen.insert(CellAt(run.console, 10, 26).fg);
        return seen.size() >= 4;
    });
    EXPECT_EQ(seen, (std::set<int>{10, 12, 13, 14}));
}

TEST(SetupConfirmation, EscWhileTypingIsIgnoredAndEscAtTheQuestionEnds) {
    BoardDir dir;
    Session run = StartSetup(dir);
    TypeKeys(run, CONSOLE, "b");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "        ---->"));
    TypeKeys(run, CONSOLE, "ma\x1b");
    // The pause keeps the Esc apart from the z that follows; arriving together, the two bytes
    // could be read as one key sequence.
    PumpFor(run, 0.3);
    TypeKeys(run, CONSOLE, "z/\r");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "      Mazoria Directory: maz/"));
    EXPECT_TRUE(WaitForText(run, CONSOLE, "      Is this path correct? (Y/N) <ESC> to cancel:"));
    EXPECT_TRUE(Running(run));
    TypeKeys(run, CONSOLE, "\x1b");
    ExitResult end = WaitForExit(run);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    // The directory maz/ was never made, so the question is asked for a path that does not exist,
    // and asking must not create it.
    EXPECT_TRUE(Snapshot(dir).empty());
}

TEST(SetupConfirmation, NAsksBothQuestionsAgain) {
    BoardDir dir;
    std::filesystem::create_directory(dir.path + "/maz");
    const auto before = Snapshot(dir);
    Session run = StartSetup(dir);
    ASSERT_TRUE(EnterPaths(run, "a", "first/", "gsd1/"));
    // The x is no answer and must leave the question standing; the N after it is what goes back.
    TypeKeys(run, CONSOLE, "xN");
    // The screen is drawn anew: the summary goes, the questions come back under the same title.
    ASSERT_TRUE(WaitUntil(run, [&] { return !ScreenHolds(run.console, "Mazoria Directory:"); }))
        << DescribeScreen(run.console);
    EXPECT_TRUE(WaitForText(run, CONSOLE, "Installing Grave Shade's Den IGM"));
    EXPECT_TRUE(WaitForText(run, CONSOLE, "Complete path to MASTER MAZORIA directory."));
    // Typed by hand because EnterPaths starts with a menu key, and here the program is already at
    // the first path question.
    TypeKeys(run, CONSOLE, "maz/\r");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "Complete path to MASTER GSD directory."));
    TypeKeys(run, CONSOLE, "/bbs/gsd/\r");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "      Are these paths correct? (Y/N) <ESC> to cancel:"));
    EXPECT_TRUE(ScreenHolds(run.console, "      Mazoria Directory: maz/"));
    EXPECT_TRUE(ScreenHolds(run.console, "     Grave Shade's Den: /bbs/gsd/"));
    EXPECT_EQ(Snapshot(dir), before);  // nothing is written before Y
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(ReadFile(dir, "maz/IGM.DAT"), SetupEntryLines("/bbs/gsd/"));
}

struct EndCase {
    const char* name;
    const char* typed;    // keys before the one that ends the program
    const char* waitFor;  // what stands on the screen once they are taken
    const char* endKey;
};

// A console without an alternate screen (the Linux console) keeps what was last drawn: the screen
// must be cleared there too before the program leaves.
TEST(SetupEnd, LeavesTheScreenClearOnAConsoleWithoutAnAlternateScreen) {
    const EndCase cases[] = {
        {"the exit item", "", "3) Exit from Setup", "c"},
        {"Esc at the menu", "", "3) Exit from Setup", "\x1b"},
        {"Esc at the question", "bmaz/\r", "Is this path correct?", "\x1b"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardDir dir;
        Session run = StartSetup(dir, {"TERM=linux"});
        TypeKeys(run, CONSOLE, c.typed);
        // Without this wait a screen that was never drawn would pass the check for a clear one.
        ASSERT_TRUE(WaitForText(run, CONSOLE, c.waitFor));
        TypeKeys(run, CONSOLE, c.endKey);
        ExitResult end = WaitForExit(run);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(ScreenText(run.console).find_first_not_of(" \n"), std::string::npos)
            << DescribeScreen(run.console);
    }
}

// An exit with status 0 shows that the program caught the signal and left by itself; a signal left
// to its default action would kill it, and exited would be false.
TEST(SetupStop, TheHostsTerminationSignalsEndTheProgramAtEveryWait) {
    const int signals[] = {SIGTERM, SIGHUP};
    const char* keys[] = {"", "a", "b", "bmaz/\r"};  // the menu, both path prompts, the question
    for (int signal : signals) {
        for (const char* typed : keys) {
            SCOPED_TRACE(std::to_string(signal) + " after \"" + typed + "\"");
            BoardDir dir;
            Session run = StartSetup(dir);
            TypeKeys(run, CONSOLE, typed);
            PumpFor(run, 0.1);
            SendSignal(run, signal);
            ExitResult end = WaitForExit(run);
            EXPECT_TRUE(end.exited);
            EXPECT_EQ(end.status, 0);
            EXPECT_TRUE(Snapshot(dir).empty());
        }
    }
}

TEST(SetupStart, RefusesToRunWithoutATerminal) {
    // The diagnosis would go to GRAVDEN.LOG in the working directory without a system log.
    std::string command =
        std::string("GRAVDEN_LOG=/dev/null exec timeout 5 ") + GRAVDEN_SETUP_BINARY + " </dev/null 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    // Reads to the end of the output before pclose, so the program can't block on a full pipe or
    // lose its reader halfway.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, output)) > 0;)
        text.append(buffer, n);
    int status = pclose(output);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(text.find("must be the sysop's terminal"), std::string::npos) << text;
}

}  // namespace
