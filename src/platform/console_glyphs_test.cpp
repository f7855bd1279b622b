#include "platform/console_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_codec.h"

namespace {

// Every CP437 character of the groups, as a byte.
void ExpectNearest(const char* utf8, char ascii) {
    for (const unsigned char byte : Cp437(utf8))
        EXPECT_EQ(NearestAscii(byte), ascii) << "byte " << int(byte);
}

// Frames stay frames and blocks stay blocks on a terminal without them; no character of the upper
// half becomes the "?" of a failed conversion, only the inverted question mark is one.
TEST(NearestAscii, FramesAsLinesAndCornersBlocksAsHashes) {
    ExpectNearest("─═", '-');
    ExpectNearest("│║", '|');
    ExpectNearest("┌┐└┘├┤┬┴┼╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬", '+');
    ExpectNearest("░▒▓█▄▌▐▀■", '#');
    ExpectNearest("éèêë", 'e');
    ExpectNearest("ÄÅ", 'A');
    for (int byte = 128; byte < 256; ++byte) {
        const char ascii = NearestAscii(static_cast<unsigned char>(byte));
        EXPECT_TRUE(ascii >= ' ' && ascii <= '~') << byte;
        if (Utf8FromCp437(std::string(1, static_cast<char>(byte))) != "¿") {
            EXPECT_NE(ascii, '?') << byte;
        }
    }
    EXPECT_EQ(NearestAscii('A'), 'A');
    EXPECT_EQ(NearestAscii('\x1b'), ' ');
}

}  // namespace
