#include "module/terminal/input.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "module/common/visit_end.h"
#include "module/terminal/show.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"
#include "platform/text_codec.h"

namespace {

const std::string ESC = "\x1b";
// The cursor mark and the backspace after it (the codec is not ready before main starts).
std::string Mark() {
    // The backspace leaves the cursor on the mark, so the next character written replaces it.
    return Cp437("▐") + "\b";
}
const std::string CTRL_T = "\x14";
// Built by count, because a literal starting with a zero byte would convert to an empty string.
// The key is two characters: 0 and the scan code 59, which is ';'.
const std::string F1 = std::string(1, '\0') + ";";

// Control bytes as "\xNN", for failure messages.
std::string Printable(std::string_view bytes) {
    std::string out;
    // Unsigned, so that byte 0xdb prints as \xdb and is not sign-extended to eight digits, which
    // would not fit the buffer.
    for (unsigned char c : bytes) {
        char hex[8];
        snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return out;
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTerminalForTest(); }
    void TearDown() override { KeyboardResetForTest(); }
};

// Queues each string as one key, so the two characters of F1 stay together.
void QueueKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys)
        KeyboardQueueForTest(key);
}

// Reads what the caller receives until `wanted` has arrived (or a few seconds have passed).
std::string ReceiveUntil(int fd, std::string_view wanted) {
    std::string bytes;
    // At most 300 waits of 10 ms, about three seconds. Whatever has arrived by then is returned,
    // so a missing text fails the comparison instead of hanging the test.
    for (int round = 0; round < 300 && bytes.find(wanted) == std::string::npos; ++round) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char block[512];
        ssize_t n = read(fd, block, sizeof block);
        if (n > 0) bytes.append(block, static_cast<size_t>(n));
    }
    return bytes;
}

TEST_F(InputTest, GetKeyReturnsAndEchoesKeys) {
    struct Case {
        std::string key;
        std::string echoed;
    };
    // Back-quote, Enter, Tab and F1 are returned but not echoed, while DEL is echoed. Ctrl-T comes
    // back as an ordinary key here because no chat is allowed after the reset.
    const Case cases[] = {{"a", "a"},       {"\r", ""}, {"`", ""},   {F1, ""},
                          {"\x7f", "\x7f"}, {"\t", ""}, {CTRL_T, ""}};
    for (const Case& c : cases) {
        TestLine line;
        KeyboardQueueForTest(c.key);
        EXPECT_EQ(GetKey(), c.key);
        EXPECT_EQ(line.Received(), c.echoed) << Printable(c.key);
    }
}

// What today's clients send for one key is one key at GetKey, or none; "z" ends each stream.
TEST_F(InputTest, GetKeyTakesEachKeyOfTheCallersLineOnce) {
    struct Case {
        std::string typed;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\r\n\r" + std::string(1, '\0') + "z", {"\r", "\r", "z"}},
        {std::string("\xff\xfd\x03\xff\xfd\x01\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0z", 16), {"z"}},
        {ESC + "[A" + ESC + "OP" + ESC + "[15~z", {"z"}},
        {"a\x7fz", {"a", "\b", "z"}},
        {"a\nb\r\nz", {"a", "\r", "b", "\r", "z"}},  // LF alone is Enter, as ssh -T and netcat send it
        {ESC, {ESC}},                                // alone: handed on after its pause
    };
    for (const Case& c : cases) {
        TestLine line;
        line.Type(c.typed);
        std::vector<std::string> keys;
        while (keys.size() < c.keys.size())
            keys.push_back(GetKey());
        EXPECT_EQ(keys, c.keys) << Printable(c.typed);
        EXPECT_EQ(SerialCharReady(), 0) << Printable(c.typed);
    }
}

TEST_F(InputTest, GetKeyTakesTheCallersCharacterOverALocalKey) {
    TestLine line;
    line.Type("z");
    KeyboardQueueForTest("q");
    EXPECT_EQ(GetKey(), "z");
    EXPECT_EQ(line.Received(), "z");
    EXPECT_FALSE(KeyboardQueued());  // the local key of that pass is gone
}

TEST_F(InputTest, TheSysopsChat) {
    TestLine line;
    terminal.chatState = CHAT_ALLOWED;
    // The first Ctrl-T opens the chat and the last one closes it. The keys between are used up by
    // the chat, so the single GetKey returns only "?".
    QueueKeys({CTRL_T, "h", "\b", "i", "`", "\r", CTRL_T});
    EXPECT_EQ(GetKey(), "?");
    EXPECT_EQ(terminal.chatState, CHAT_ALLOWED);
    const std::string red = ESC + "[1;31;40m";
    const std::string breakIn = "\r\n\r\n" + ESC + "[1;37;40m     Doctor Crane " + ESC +
                                "[1;33;40mhas broken in to " + ESC + "[1;37;40mchat " + ESC +
                                "[1;33;40mwith you!\r\n\r\n";
    // The colour is sent again for each key, even for one that shows nothing.
    EXPECT_EQ(line.Received(), breakIn + red +               // the Ctrl-T itself shows nothing
                                   red + "h" + Mark() +      //
                                   red + " \b\b" + Mark() +  // backspace
                                   red + "i" + Mark() +      //
                                   red + Mark() +            // a back-quote shows only the mark
                                   red + " \r\n" + Mark());  // Enter starts a new chat line
}

TEST_F(InputTest, ChatLinesBreakAtTheRightColumns) {
    struct Case {
        int column;
        std::string key;
        bool breaks;
    };
    // A space typed at 58 leaves the cursor at 59 and the line goes on; typed at 59 it reaches 60
    // and breaks. Another character breaks on reaching 78, not 77. Enter breaks at any column.
    const Case cases[] = {
        {58, " ", false}, {59, " ", true}, {76, "x", false}, {77, "x", true}, {10, "\r", true}};
    for (const Case& c : cases) {
        TestLine line;
        // Starting inside the chat avoids the break-in text, which would move the cursor from the
        // column under test. One Ctrl-T is then enough to end it.
        terminal.chatState = CHAT_ACTIVE;
        ConsoleGotoXY(c.column, 5);  // the column counts after the echo
        QueueKeys({c.key, CTRL_T});
        EXPECT_EQ(GetKey(), "?");
        const bool broke = line.Received().find(" \r\n" + Mark()) != std::string::npos;
        EXPECT_EQ(broke, c.breaks) << "column " << c.column << " key " << Printable(c.key);
    }
}

TEST_F(InputTest, TheCallerTypesInGreenDuringAChat) {
    TestLine line;
    terminal.portNumber = 1;
    terminal.chatState = CHAT_ACTIVE;
    std::string seen;
    // GetKey stays in the chat on the test's own thread, so the caller needs another. It hangs up
    // only after its echo has arrived; sooner, the echo could be lost.
    std::thread caller([&] {
        line.Type("y");
        seen = ReceiveUntil(line.caller, "y" + Mark());
        line.HangUp();  // the chat ends with the call
    });
    EXPECT_THROW(GetKey(), VisitEnd);
    caller.join();
    EXPECT_EQ(seen, ESC + "[1;32;40my" + Mark());
}

TEST_F(InputTest, InputLineEditing) {
    struct Case {
        int maxLength;
        std::vector<std::string> keys;
        std::string line;
    };
    // The sixth letter is dropped at length five, and a backspace on an empty line does nothing.
    // Ignored keys do not use up the length. The expected "a\x7f" and "b" are separate literals
    // because "\x7fb" would be read as one hex escape.
    const Case cases[] = {
        {5, {"a", "b", "c", "d", "e", "f", "\r"}, "abcde"},
        {5, {"\r"}, ""},
        {5, {"\b", "a", "b", "\b", "c", "\r"}, "ac"},
        {5,
         {"a", "\x7f", "b", "\r"},
         "a\x7f"
         "b"},  // DEL is a character, only backspace deletes
        {5, {"`", "%", "x", "\r"}, "`%x"},
        {3, {"a", ESC, "\t", F1, "\x01", "b", "\r"}, "ab"},
        {3, {"\x90", "\xdb", "\r"}, "\x90\xdb"},
    };
    for (const Case& c : cases) {
        for (const std::string& key : c.keys)
            KeyboardQueueForTest(key);
        EXPECT_EQ(InputLine(c.maxLength), c.line);
    }
}

TEST_F(InputTest, InputLineEchoesRawWithTheMark) {
    TestLine line;
    QueueKeys({"`", "a", "b", "\b", "c", "d", "\r"});
    EXPECT_EQ(InputLine(3), "`ac");
    // The backspace blanks the mark, steps back onto the "b", blanks that and steps back again
    // before a new mark. The "d" shows nothing, since "`ac" already fills the three places, and
    // Enter wipes the mark.
    EXPECT_EQ(line.Received(), Mark() + "`" + Mark() + "a" + Mark() + "b" + Mark() + " \b\b \b" + Mark() +
                                   "c" + Mark() + " \b");
    EXPECT_EQ(ConsoleRowText(1).substr(0, 4), "`ac ");
}

TEST_F(InputTest, APastedPieceIsTakenCharacterByCharacter) {
    TestLine line;
    line.Type("typed ahead");  // discarded when the line is asked for
    std::thread caller([&] {
        // The first mark shows that the typed-ahead text has been discarded; anything typed before
        // it could be thrown away too.
        ReceiveUntil(line.caller, Mark());
        line.Type("ab" + ESC + "[31mxyzw\b\r");
    });
    std::string typed = InputLine(5);
    caller.join();
    // The key sequence is no character; never more than five; the backspace took the fifth.
    EXPECT_EQ(typed, "abxy");
}

TEST_F(InputTest, AskYesNo) {
    struct Case {
        std::vector<std::string> keys;
        std::string answer;
        std::string shown;
    };
    // An unsuitable printable key such as "x" stays visible before the answer, F1 shows nothing,
    // and Enter counts as "Y" without a letter on the screen.
    const Case cases[] = {
        {{"n"}, "N", "n\r\n"}, {{"\r"}, "Y", "\r\n"},     {{"x", "y"}, "Y", "xy\r\n"},
        {{"Y"}, "Y", "Y\r\n"}, {{F1, "N"}, "N", "N\r\n"},
    };
    for (const Case& c : cases) {
        TestLine line;
        for (const std::string& key : c.keys)
            KeyboardQueueForTest(key);
        EXPECT_EQ(AskYesNo(), c.answer);
        EXPECT_EQ(line.Received(), c.shown);
    }
}

TEST_F(InputTest, PressAnyKey) {
    TestLine line;
    KeyboardQueueForTest("k");
    PressAnyKey();
    const std::string prompt = std::string(20, ' ') + ESC + "[1;37;40m\xae" + ESC + "[0;37;40m\xae" + ESC +
                               "[1;30;40m\xaePresS AnY KeY To ContinuE\xaf" + ESC + "[0;37;40m\xaf" + ESC +
                               "[1;37;40m\xaf";
    // The 31 backspaces match the visible prompt after its 20 blanks: two marks, 27 characters in
    // the middle and two marks. Colour sequences take no column, and the echoed "k" is not
    // counted.
    EXPECT_EQ(line.Received(), prompt + "k" + ESC + "[0;37;40m" + std::string(31, '\b') + "\r\n");
}

// An arrow or a function key from the caller's line ends a pause, in its place among the keys; one
// that GetKey passed over at a prompt ends none later.
TEST_F(InputTest, PressAnyKeyTakesAKeyWithoutACharacter) {
    struct Case {
        std::string typed;
        std::string keyAfter;  // what GetKey reads once the pause is over
    };
    const Case cases[] = {
        {ESC + "[Az!", "z"},
        {ESC + "OP" + ESC + "[Bq!", "q"},  // the second key without a character is passed over
    };
    for (const Case& c : cases) {
        TestLine line;
        line.Type(c.typed);
        PressAnyKey();
        EXPECT_NE(line.Received().find(std::string(31, '\b') + "\r\n"), std::string::npos)
            << Printable(c.typed);
        EXPECT_EQ(GetKey(), c.keyAfter) << Printable(c.typed);
    }
    TestLine line;
    line.Type(ESC + "[Ag");
    EXPECT_EQ(GetKey(), "g");
    line.Type("k");
    PressAnyKey();
    EXPECT_NE(line.Received().find("k"), std::string::npos) << "the pause waited for the k";
    EXPECT_EQ(SerialCharReady(), 0);
}

TEST_F(InputTest, ShowInputField) {
    TestLine line;
    ShowInputField(6);
    EXPECT_EQ(line.Received(), ESC + "[1;37;41m      \b\b\b\b\b\b");
    EXPECT_EQ(terminal.colourSequence, ESC + "[1;37;41m");
    // ANSI 37 at intensity 1 is PC colour 15, and ANSI 41 is PC colour 4.
    EXPECT_EQ(console.fg, 15);
    EXPECT_EQ(console.bg, 4);
}

TEST_F(InputTest, ALostCarrierEndsTheWait) {
    terminal.portNumber = 1;
    for (int asLine = 0; asLine < 2; ++asLine) {
        TestLine line;  // a hung-up line stays hung up, so each wait gets its own
        line.HangUp();
        // Starts with a cause other than the expected one, so a wait that returns without throwing
        // fails the check.
        VisitEndCause cause = VISIT_LEFT;
        try {
            if (asLine) InputLine(5);
            if (!asLine) GetKey();
        } catch (const VisitEnd& end) {
            cause = end.cause;
        }
        EXPECT_EQ(cause, VISIT_CARRIER_LOST) << (asLine ? "InputLine" : "GetKey");
    }
}

}  // namespace
