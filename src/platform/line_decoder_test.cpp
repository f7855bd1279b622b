/*
 * Replays byte streams as timed reads through the line decoder and compares the keys that come
 * out. A table of cases feeds one parameterised test, where Decode runs the reads; a case with a
 * single read is also cut in two and fed byte by byte, so state kept between reads is exercised.
 * Separate tests call the decoder directly for the hold timer, the recorded places of key
 * sequences and the length limit.
 */
#include "platform/line_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text_codec.h"

using namespace std::string_literals;

namespace {

struct Read {
    double at;          // monotonic seconds
    std::string bytes;  // as the line delivered them
};

struct StreamCase {
    // Becomes part of the gtest name, so it takes letters and digits only and no two cases may
    // share one.
    const char* name;
    std::vector<Read> reads;
    std::string keys;  // what reaches GetKey, once everything held has expired
    bool telnet = true;
    bool utf8 = false;
};

// gtest finds this by argument lookup and shows the name on failure instead of the struct's raw
// bytes.
void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Decode(LineDecoder decoder, const std::vector<Read>& reads) {
    std::string keys;
    double last = 0;
    for (const Read& read : reads) {
        // Expiry runs before the new bytes are decoded: an ESC held since 0 is typed at 0.06, so
        // the "[A" after it is plain text, while an "A" at 0.03 still completes the "\x1b[" before
        // it.
        LineDecodeExpire(decoder, read.at, keys);
        LineDecode(decoder, read.bytes, read.at, keys);
        last = read.at;
    }
    // A second is longer than the pause, so an ESC still held at the end comes out as a key.
    LineDecodeExpire(decoder, last + 1, keys);
    return keys;
}

LineDecoder DecoderFor(const StreamCase& c) {
    LineDecoder decoder;
    decoder.telnet = c.telnet;
    decoder.utf8 = c.utf8;
    return decoder;
}

std::string Joined(const std::vector<Read>& reads) {
    std::string all;
    for (const Read& read : reads)
        all += read.bytes;
    return all;
}

class LineStream : public ::testing::TestWithParam<StreamCase> {};

// The keys are the same whole, split into two reads at every position, and a byte per read.
TEST_P(LineStream, GivesTheSameKeysHoweverTheReadsFall) {
    const StreamCase& c = GetParam();
    EXPECT_EQ(Decode(DecoderFor(c), c.reads), c.keys) << "as given";
    if (c.reads.size() != 1) return;  // the reads' timing is the point of the case
    const std::string all = Joined(c.reads);
    for (size_t cut = 1; cut < all.size(); ++cut) {
        // Both halves arrive at time 0: no pause passes between them, so a cut inside a sequence
        // or a telnet command must not show.
        std::vector<Read> two = {{0, all.substr(0, cut)}, {0, all.substr(cut)}};
        EXPECT_EQ(Decode(DecoderFor(c), two), c.keys) << "split after byte " << cut;
    }
    std::vector<Read> single;
    for (char byte : all)
        single.push_back({0, std::string(1, byte)});
    EXPECT_EQ(Decode(DecoderFor(c), single), c.keys) << "a byte per read";
}

const std::string IAC = "\xff";

// A hex escape takes in every hex digit that follows, so "\x7f" and "c" stand as separate
// literals; the s suffix keeps the bytes after a NUL. The trailing flags are telnet, then utf8;
// the stray-byte case turns telnet off so that its 255 is not read as a command. In "\r\0\0\r\n\n"
// the first NUL and the first LF go with their CR, the second of each is a key: "\r\0\r\r".
INSTANTIATE_TEST_SUITE_P(
    Forms, LineStream,
    ::testing::Values(
        StreamCase{"CrNulIsOneEnter", {{0, "a\r\0b"s}}, "a\rb"},
        StreamCase{"CrLfIsOneEnter", {{0, "\r\n\r\n"}}, "\r\r"},
        StreamCase{"CrLfAcrossReadsLongApart", {{0, "\r"}, {5, "\n"}}, "\r"},
        StreamCase{"LoneLfIsEnter", {{0, "a\nb\n\n"}}, "a\rb\r\r"},
        StreamCase{"LfThenCrLfIsTwoEnters", {{0, "\n\r\n"}}, "\r\r"},
        StreamCase{"OnlyTheByteRightAfterCrGoes", {{0, "\r\0\0\r\n\n"s}}, "\r\0\r\r"s},
        StreamCase{"TelnetOffLfIsEnterToo", {{0, "x\n"}}, "x\r", false},
        StreamCase{"DelIsBackspace",
                   {{0,
                     "ab\x7f"
                     "c"}},
                   "ab\bc"},
        StreamCase{"IacIacIsOne255", {{0, "x" + IAC + IAC + "y"}}, "x\xffy"},
        StreamCase{"NegotiationIsDropped",
                   {{0, IAC + "\xfd\x03" + IAC + "\xfd\x01" + IAC + "\xfb\x18" + IAC + "\xfc\x1f" + "L"}},
                   "L"},
        StreamCase{"WindowSizeIsDropped", {{0, IAC + "\xfa\x1f\x00\x50\x00\x18"s + IAC + "\xf0" + "?"}}, "?"},
        StreamCase{"Escaped255InsideASubnegotiation",
                   {{0, IAC + "\xfa\x18" + IAC + IAC + "x" + IAC + "\xf0q"}},
                   "q"},
        StreamCase{"AnyOtherCommandTakesOneByte", {{0, IAC + "\xf1" + "a" + IAC + "\xf4" + "b"}}, "ab"},
        StreamCase{"NegotiationBetweenCrAndLf", {{0, "\r" + IAC + "\xfb\x01\n"}}, "\r"},
        StreamCase{"TelnetOffKeeps255", {{0, "x" + IAC + "\xfd\x03"}}, "x\xff\xfd\x03", false},
        StreamCase{"ArrowsAreDropped", {{0, "\x1b[A\x1b[B\x1b[C\x1b[Dz"}}, "z"},
        StreamCase{"FunctionKeysAreDropped",
                   {{0,
                     "\x1bOP\x1bOQ\x1b[15~\x1b[1;5A\x1bO"
                     "Fk"}},
                   "k"},
        StreamCase{"LoneEscStaysAnEsc", {{0, "\x1b"}}, "\x1b"},
        StreamCase{"EscThenAnotherKey", {{0, "\x1bx\x1b\x1b[A"}}, "\x1bx\x1b"},
        StreamCase{"EscAloneThenBracketLater", {{0, "\x1b"}, {0.06, "[A"}}, "\x1b[A"},
        StreamCase{"SequenceSplitWithinThePause", {{0, "\x1b["}, {0.03, "A"}}, ""},
        StreamCase{"BrokenSequenceIsTyped", {{0, "\x1b[1\r\n"}}, "\x1b[1\r"},
        StreamCase{"Utf8BecomesCp437", {{0, "é░ü"}}, "\x82\xb0\x81", true, true},
        StreamCase{"Utf8WithoutCp437FormIsDropped", {{0, "a€b😀c"}}, "abc", true, true},
        StreamCase{"StrayUtf8BytesAreDropped",
                   {{0,
                     "a\x80"
                     "b\xc3"
                     "c\xff"}},
                   "abc",
                   false,
                   true},
        StreamCase{"Utf8AfterIacHandling", {{0, "\xc3" + IAC + "\xfb\x01" + "\xa9"}}, "\x82", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// While something is held the line says how long until it is handed on.
TEST(LineDecoder, HeldBytesAreDueAfterThePause) {
    LineDecoder decoder;
    std::string keys;
    EXPECT_LT(LineHeldSeconds(decoder, 0), 0);
    LineDecode(decoder, "\x1b", 10, keys);
    EXPECT_NEAR(LineHeldSeconds(decoder, 10.02), LINE_KEY_PAUSE - 0.02, 1e-9);
    LineDecodeExpire(decoder, 10.04, keys);
    EXPECT_EQ(keys, "");
    // Due but not yet expired reads as 0, not as a negative number, since negative means that
    // nothing is held.
    EXPECT_EQ(LineHeldSeconds(decoder, 10.07), 0);
    LineDecodeExpire(decoder, 10.07, keys);
    EXPECT_EQ(keys, "\x1b");
    EXPECT_LT(LineHeldSeconds(decoder, 10.07), 0);
}

// Each whole key sequence leaves its place among the bytes, however the reads fall; a lone ESC and a
// broken sequence leave none.
TEST(LineDecoder, KeySequencesKeepTheirPlace) {
    const std::string all = "a\x1b[A\x1bOPb\x1b[15~\x1b[1\r";
    // Counted in key bytes already decoded: one ("a") before the first two sequences, two ("ab")
    // before the third.
    const std::vector<size_t> places = {1, 1, 2};
    // sequenceEnds is not cleared between reads, so the places add up against the one growing keys
    // string.
    auto decode = [](const std::vector<std::string>& reads) {
        LineDecoder decoder;
        std::string keys;
        for (const std::string& read : reads)
            LineDecode(decoder, read, 0, keys);
        LineDecodeExpire(decoder, 1, keys);
        return std::make_pair(keys, decoder.sequenceEnds);
    };
    const auto whole = decode({all});
    EXPECT_EQ(whole.first, "ab\x1b[1\r");
    EXPECT_EQ(whole.second, places);
    for (size_t cut = 1; cut < all.size(); ++cut)
        EXPECT_EQ(decode({all.substr(0, cut), all.substr(cut)}).second, places) << "split after byte " << cut;
}

// A sequence that never ends is no key: it is dropped at the limit and what follows is typed.
TEST(LineDecoder, AnEndlessSequenceIsDroppedAtTheLimit) {
    LineDecoder decoder;
    std::string keys;
    LineDecode(decoder, "\x1b[" + std::string(100, '1') + "x", 0, keys);
    // The limit counts the ESC and the "[" too, so KEY_SEQUENCE_LIMIT - 2 of the ones go with
    // them; the remaining ones and the "x" are typed.
    EXPECT_EQ(keys, std::string(100 - (KEY_SEQUENCE_LIMIT - 2), '1') + "x");
}

}  // namespace
