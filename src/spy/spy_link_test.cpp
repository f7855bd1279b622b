/*
 * Runs the receiving side against one end of a socket pair, with the test writing the node's
 * frames into the other, and checks the resulting state and console. The rendering of peer text is
 * checked from a table, without a socket.
 */
#include "spy/spy_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/watch_protocol.h"

namespace {

const std::string HELLO = WatchFrame(WATCH_HELLO, std::string(1, static_cast<char>(WATCH_PROTOCOL_VERSION)));

// What the spy makes of a node that sends these bytes and then, with `closes`, hangs up.
SpyLinkState StateAfter(const std::string& bytes, bool closes) {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    spyLink = SpyLink{};
    spyLink.fd = ends[0];
    // Nothing reads until this write returns, so the bytes have to fit in the socket's buffer.
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    if (closes) close(ends[1]);
    SpyLinkState state = SpyLinkReceive();
    // Queued bytes are delivered before the end of file, so the first receive can still report
    // LINK_OPEN after the peer has closed.
    if (closes && state == LINK_OPEN) state = SpyLinkReceive();  // the end of file comes next
    SpyLinkClose();
    // Kept open until now, since closing earlier could turn an expected LINK_OPEN into LINK_LOST.
    if (!closes) close(ends[1]);
    return state;
}

TEST(SpyLink, WhatTheNodesFramesAmountTo) {
    ConsoleState screen;
    screen.cells[0][0].glyph = 'G';
    const std::string opening = WatchOpening(screen);
    struct Case {
        const char* name;
        std::string bytes;
        bool closes;
        SpyLinkState state;
    };
    // An incomplete opening is no error, because the rest may still come. A screen before the
    // hello fails whatever it holds, while an unknown type after the hello is passed over.
    const Case cases[] = {
        {"opening", opening, false, LINK_OPEN},
        {"opening in part", opening.substr(0, 100), false, LINK_OPEN},
        {"end", opening + WatchFrame(WATCH_END), false, LINK_ENDED},
        {"hang-up", opening, true, LINK_LOST},
        {"refusal", WatchFrame(WATCH_REFUSED, "why"), false, LINK_REFUSED},
        {"screen before hello", WatchFrame(WATCH_SCREEN, "\x01\x01"), false, LINK_NOT_A_NODE},
        {"another version", WatchFrame(WATCH_HELLO, "\x02"), false, LINK_NOT_A_NODE},
        {"malformed screen", HELLO + WatchFrame(WATCH_SCREEN, "\x00\x01"), false, LINK_NOT_A_NODE},
        {"unknown frame", opening + WatchFrame('Z', "later"), false, LINK_OPEN},
    };
    for (const Case& c : cases) {
        // The console is global, so without this a case would start from the screen left by the
        // one before.
        ConsoleReset();
        EXPECT_EQ(StateAfter(c.bytes, c.closes), c.state) << c.name;
    }
    // Sent again because each StateAfter call replaces spyLink, and the last table case left no
    // refusal in it.
    EXPECT_EQ(StateAfter(WatchFrame(WATCH_REFUSED, "why"), false), LINK_REFUSED);
    EXPECT_EQ(spyLink.refusal, "why");

    // The opening and the changes after it are what the view draws.
    ConsoleReset();
    // Copies the screen as the opening carried it, so the glyph set next at row 24, column 79 is
    // the one difference to send. Finding both glyphs afterwards shows that the change was added
    // to the opening.
    ConsoleState sent = screen;
    screen.cells[24][79].glyph = 'z';
    ASSERT_EQ(StateAfter(opening + WatchScreenChanges(screen, sent), false), LINK_OPEN);
    EXPECT_EQ(console.cells[0][0].glyph, 'G');
    EXPECT_EQ(console.cells[24][79].glyph, 'z');
}

TEST(SpyPeerText, ShowsEveryControlAndNoStrayByte) {
    struct Case {
        const char* name;
        std::string text;
        bool utf8;
        std::string shown;
    };
    // The explicit length 6 keeps the text from ending at its NUL. Literals are split before "2J"
    // because a hex escape would take the 2 as another digit. C2 9B decodes to 0x9B and shows as
    // "M-^[", whereas a lone 9B starts no sequence and shows as "?".
    const Case cases[] = {
        {"plain words", "user alice is not the node's user", true, "user alice is not the node's user"},
        {"a clipboard write and a screen clear", "\x1b]52;c;eA==\x07\x1b[2J", true, "^[]52;c;eA==^G^[[2J"},
        {"NUL, CR and DEL", std::string("a\0b\rc\x7f", 6), true, "a^@b^Mc^?"},
        {"UTF-8 letters stay", "J\xc3\xb6rg \xe2\x9b\x94", true, "J\xc3\xb6rg \xe2\x9b\x94"},
        {"a C1 CSI written in UTF-8",
         "\xc2\x9b"
         "2J",
         true, "M-^[2J"},
        {"a raw C1 CSI",
         "\x9b"
         "2J",
         true, "?2J"},
        {"a cut sequence", "\xe2\x9b", true, "??"},
        {"an overlong slash", "\xc0\xaf", true, "??"},
        {"no byte above 127 for another character set", "J\xc3\xb6rg", false, "J??rg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpyPeerText(c.text, c.utf8), c.shown) << c.name;
}

}  // namespace
