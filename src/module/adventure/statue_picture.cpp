// The statue screen: the statue of Grave Shade on its pedestal with the five jewel slots, the
// floor, the story captions and the five jewels A to E below.
#include "module/adventure/statue_picture.h"

#include <string>

#include "module/adventure/picture_ansi.h"
#include "module/terminal/show.h"
#include "platform/text_codec.h"

namespace {

constexpr int STATUE_COLUMN = 17;
constexpr int STATUE_FIRST_ROW = 2;
constexpr int CAPTION_COLUMN = 3;
constexpr int JEWEL_FIRST_ROW = 14;
constexpr int LETTER_ROW = 17;

// Rows 2 to 11 from column 17. Solid and half blocks are the lit stone, the dense shades the
// stone in shadow, the light shade the blue gloom around it; the base holds the slots, whose
// digits stand at columns 28, 38, 49, 60 and 70.
const char* const STATUE_ROWS[] = {
    "                            ▄▒▓▓▒▄",
    "                           ▐▓█▓▓█▓▌",
    "                            ▀▓██▓▀",
    "                       ▄▄▒▓▓▓████▓▓▓▒▄▄",
    "                    ░ ▐▒▓█▀ ▓████▓ ▀█▓▒▌ ░",
    "                   ░░ ░▒▓▌  ▐▓██▓▌  ▐▓▒░ ░░",
    "                  ░░░  ░▒   ▓██████▓   ▒░  ░░░",
    "                 ░░░░     ▄▓████████▓▄     ░░░░",
    "       ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
    "       ▓▓((1))▓▓▓▓▓((2))▓▓▓▓▓▓((3))▓▓▓▓▓▓((4))▓▓▓▓▓((5))▓▓",
};

const char* const UPPER_CAPTIONS[] = {"Five slots are", "at the base of", "the statue, and",
                                      "five jewels",    "are on the",     "floor...."};

struct Jewel {
    int column;          // centre of the jewel and of its letter
    char letter;         // the letter the caller types for it
    const char* stone;   // the jewel's colour, as a background
    const char* bright;  // the letter's colour
};

const Jewel JEWELS[] = {
    {47, 'A', "\x1b[0;37;44m", "\x1b[1;34;40m"}, {54, 'B', "\x1b[0;37;42m", "\x1b[1;32;40m"},
    {61, 'C', "\x1b[0;37;41m", "\x1b[1;31;40m"}, {68, 'D', "\x1b[0;37;45m", "\x1b[1;35;40m"},
    {75, 'E', "\x1b[0;37;46m", "\x1b[1;36;40m"},
};

const std::string FLOOR = "\x1b[0;33;43m";

// Only the glyph decides the colour, so the drawing above stays readable.
const std::string& GlyphColour(const std::string& glyph) {
    if (glyph == "░") return PICTURE_BLUE;
    if (glyph == "▒" || glyph == "▓") return PICTURE_GREY;
    return PICTURE_WHITE;
}

// One row of the drawing, with a colour change wherever the glyph's colour changes.
std::string StatueRow(const std::string& line) {
    std::string text;
    const std::string* current = nullptr;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
            ++length;
        std::string glyph = line.substr(i, length);
        const std::string& colour = GlyphColour(glyph);
        if (glyph != " " && current != &colour) {
            text += colour;
            current = &colour;
        }
        text += glyph;
        i += length;
    }
    return text;
}

std::string Rules() {
    std::string line;
    for (int i = 0; i < 80; ++i)
        line += "─";
    return PICTURE_BLUE + At(1, 1) + line + At(18, 1) + line;
}

std::string Statue() {
    std::string text = PICTURE_GREY;
    int row = STATUE_FIRST_ROW;
    for (const char* line : STATUE_ROWS)
        text += At(row++, STATUE_COLUMN) + PICTURE_GREY + StatueRow(line);
    for (int floorRow : {10, 11}) {
        text += FLOOR + At(floorRow, 1) + std::string(STATUE_COLUMN, ' ') + At(floorRow, 80) + " ";
    }
    return text;
}

std::string Captions() {
    std::string text = PICTURE_RED;
    int row = 3;
    for (const char* line : UPPER_CAPTIONS)
        text += At(row++, CAPTION_COLUMN) + line;
    text += At(14, CAPTION_COLUMN) + "You recognize right a" + At(14, 24) + "way that the jewels";
    text += At(15, CAPTION_COLUMN) + "fit into the slots.  You decide to try a";
    text += At(16, CAPTION_COLUMN) + "sequence.  Enter your guess in letters,";
    text += At(17, CAPTION_COLUMN) + "for the order (ACEDB, for example)";
    return text;
}

// A cut stone: a narrow top and bottom, a wide middle with a highlight.
std::string Jewels() {
    std::string text;
    for (const Jewel& jewel : JEWELS) {
        int c = jewel.column;
        text += jewel.stone + At(JEWEL_FIRST_ROW, c - 1) + "   ";
        text += At(JEWEL_FIRST_ROW + 1, c - 2) + " ▄   ";
        text += At(JEWEL_FIRST_ROW + 2, c - 1) + "   ";
        text += jewel.bright + At(LETTER_ROW, c) + jewel.letter;
    }
    return text;
}

std::string BuildStatue() {
    return Rules() + Statue() + Captions() + Jewels() + PICTURE_GREY + At(20, 1);
}

}  // namespace

const std::string& StatuePictureText() {
    static const std::string picture = Cp437(BuildStatue());
    return picture;
}

void StatuePicture() {
    Show(StatuePictureText());
}
