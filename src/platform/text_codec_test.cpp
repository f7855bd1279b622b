#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(TextCodec, BoxAndBlockCharactersRoundTrip) {
    struct Case {
        const char* utf8;
        const char* cp437;
    };
    const Case cases[] = {
        {"█▓▒░", "\xdb\xb2\xb1\xb0"},
        {"│─┌┐└┘├┤┬┴┼", "\xb3\xc4\xda\xbf\xc0\xd9\xc3\xb4\xc2\xc1\xc5"},
        {"║═╔╗╚╝", "\xba\xcd\xc9\xbb\xc8\xbc"},
        {"▄▀▌▐", "\xdc\xdf\xdd\xde"},
        {"Grave Shade's Den", "Grave Shade's Den"},
        {"é£ß·", "\x82\x9c\xe1\xfa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(Utf8FromCp437(c.cp437), c.utf8) << c.utf8;
    }
}

TEST(TextCodec, EveryByteRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(Cp437(Utf8FromCp437(all)), all);
}

// One character at a time, as the caller's line delivers them: each graphic back to its byte, and
// characters CP437 lacks (or ASCII, which needs no table) to nothing.
TEST(TextCodec, OneUtf8CharacterToItsCp437Byte) {
    for (int byte = 128; byte < 256; ++byte)
        EXPECT_EQ(Cp437ByteOfUtf8(Utf8FromCp437(std::string(1, static_cast<char>(byte)))), byte) << byte;
    EXPECT_EQ(Cp437ByteOfUtf8("€"), -1);
    EXPECT_EQ(Cp437ByteOfUtf8("😀"), -1);
    EXPECT_EQ(Cp437ByteOfUtf8("A"), -1);
}

TEST(TextCodec, CharactersWithoutCp437FormBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"a€b", "a?b"},  // no CP437 form
        {"☺♥", "??"},    // glyphs of control bytes are not characters of the charset
        {"\xff"
         "a",
         "?a"},               // a stray byte
        {"x\xe2\x96", "x?"},  // cut off at the end
        {"\xe2"
         "A",
         "?A"},        // broken sequence: the next character survives
        {"😀!", "?!"},  // beyond the basic plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp437(c.utf8), c.cp437) << c.utf8;
}

// Conversion keeps nothing between calls: threads converting at once (as the caller's thread and the
// main loop do in a chat) each get their own text's bytes, every time.
TEST(TextCodec, ConvertsOnSeveralThreadsAtOnce) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 200; ++i)
        cases.push_back({"░▒▓" + std::to_string(i) + "é", "\xb0\xb1\xb2" + std::to_string(i) + "\x82"});
    std::atomic<int> wrong = 0;
    auto convertAll = [&] {
        for (int round = 0; round < 20; ++round)
            for (const Case& c : cases)
                if (Cp437(c.utf8) != c.cp437 || Utf8FromCp437(c.cp437) != c.utf8) ++wrong;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(convertAll);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(TextCodec, CodePoints) {
    EXPECT_EQ(CodePointFromCp437('A'), U'A');
    EXPECT_EQ(CodePointFromCp437(0xdb), U'█');
    EXPECT_EQ(CodePointFromCp437(0xff), U'\u00a0');
    EXPECT_EQ(CodePointFromCp437(0x01), U'\x01');
    EXPECT_EQ(CodePointFromCp437(0x7f), U'\x7f');
}

}  // namespace
