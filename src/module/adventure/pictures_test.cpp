/*
 * Draws the fixed pictures through the local ANSI interpreter and checks the cells that result.
 * Draw resets the shared terminal and console and writes a picture's bytes; Cell and Utf8Row then
 * read the console, so a test must call Draw before either of them. The first test also walks the
 * raw bytes, because a wrong sequence may leave no trace on the screen. Expected glyphs are
 * written in UTF-8 and compared by way of CP437.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "module/adventure/hallway_picture.h"
#include "module/adventure/statue_picture.h"
#include "module/adventure/title_picture.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/text_codec.h"

namespace {

// One picture with the place where its cursor must end, counted from 1 as in the position
// sequences.
struct Picture {
    const char* name;
    const std::string& (*text)();
    int endRow;
    int endColumn;
};

const Picture PICTURES[] = {
    {"title", TitlePicture, 22, 1},
    {"statue", StatuePictureText, 20, 1},
    {"hallway", HallwayPictureText, 17, 1},
};

// Draws the picture on a blank console as the local screen would.
void Draw(const std::string& picture) {
    // Both resets come before the write, so cells, colours or a cursor left by an earlier picture
    // cannot make a check pass.
    TerminalReset();
    ConsoleReset();
    LocalAnsiWrite(picture);
}

// Takes row and column from 1, as the pictures do, while the console's arrays start at 0; neither
// may be 0.
const ConsoleCell& Cell(int row, int column) {
    return console.cells[row - 1][column - 1];
}

// Keeps just the first byte, so the argument must be a single character that has a CP437 form.
unsigned char Glyph(const char* utf8) {
    return static_cast<unsigned char>(Cp437(utf8)[0]);
}

std::string Utf8Row(int row, int column, int length) {
    // The piece is cut while a column is still one byte. After the conversion a line-drawing
    // character takes three bytes, and a cut by columns could split it.
    return Utf8FromCp437(ConsoleRowText(row).substr(column - 1, length));
}

TEST(Pictures, UseOnlyColourAndPositionSequencesAndEndWhereTheyShould) {
    // A colour selection with one to three parameters, or a position with a row and a column.
    const std::regex sequence(R"(^\x1b\[(\d{1,2}(;\d{1,2}){0,2}m|\d{1,2};\d{1,2}H))");
    for (const Picture& p : PICTURES) {
        const std::string& text = p.text();
        ASSERT_FALSE(text.empty()) << p.name;
        // Texts for Show use the back-quote to start a colour code, so one in a picture would not
        // be drawn as itself.
        EXPECT_EQ(text.find('`'), std::string::npos) << p.name;
        // This also keeps a real question mark out of the pictures, since it could not be told
        // from a failed conversion.
        EXPECT_EQ(text.find('?'), std::string::npos) << p.name << ": a glyph without a CP437 form";
        for (size_t at = 0; at < text.size(); ++at) {
            auto byte = static_cast<unsigned char>(text[at]);
            if (byte == 27) {
                std::smatch match;
                // The longest sequence the pattern accepts has 11 characters, ESC "[12;34;56m", so
                // 12 are enough. The piece needs a name because the match refers into it.
                std::string rest = text.substr(at, 12);
                ASSERT_TRUE(std::regex_search(rest, match, sequence))
                    << p.name << " at " << at << ": " << rest;
                // One less than the length, because the loop adds the last step: a sequence of 4
                // at 20 moves to 23 and then to 24.
                at += match.length(0) - 1;
            } else {
                EXPECT_GE(byte, 32) << p.name << ": control byte at " << at;
            }
        }
        Draw(text);
        EXPECT_EQ(console.row, p.endRow) << p.name;
        EXPECT_EQ(console.column, p.endColumn) << p.name;
        // Grey on black at the end, so text shown after the picture does not take on its last
        // colour.
        EXPECT_EQ(console.fg, 7) << p.name;
        EXPECT_EQ(console.bg, 0) << p.name;
        EXPECT_EQ(ConsoleRowText(24), std::string(80, ' ')) << p.name << " never reaches the last row";
    }
    EXPECT_TRUE(TitlePicture().ends_with("\x1b[22;1H\x1b[0m"));
}

TEST(Pictures, HallwayHasItsWallsTorchesAndPanels) {
    Draw(HallwayPictureText());
    EXPECT_EQ(Utf8Row(4, 3, 8), "┌─┬░░┬─┐");
    EXPECT_EQ(Utf8Row(16, 3, 8), "└─┴░░┴─┘");
    EXPECT_EQ(Utf8Row(5, 5, 4), "├┬┬┤");
    EXPECT_EQ(Utf8Row(10, 5, 4), "││││");
    EXPECT_EQ(Utf8Row(15, 5, 4), "├┴┴┤");
    for (int row = 5; row <= 15; ++row) {
        EXPECT_EQ(Cell(row, 3).glyph, Glyph("│")) << row;
        EXPECT_EQ(Cell(row, 10).fg, 8) << row;
    }
    for (int panel = 1; panel <= 6; ++panel) {
        // Panels 1 to 6 stand on every other row, from 5 to 15.
        int row = 3 + 2 * panel;
        for (int column : {4, 9}) {
            EXPECT_EQ(Cell(row, column).glyph, Glyph("¡")) << row;
            EXPECT_EQ(Cell(row, column).fg, 14) << row;
        }
        EXPECT_EQ(Utf8Row(row, 11, 2), std::to_string(panel) + ":");
        EXPECT_EQ(Cell(row, 11).fg, 7);
        for (int column = 14; column <= 17; ++column) {
            EXPECT_EQ(Cell(row, column).glyph, ' ');
            EXPECT_EQ(Cell(row, column).bg, 4) << row << "," << column;
        }
        // The row below a panel must be black again, or the panels would run together into one
        // bar.
        EXPECT_EQ(Cell(row + 1, 14).bg, 0);
    }
    // Nothing right of the panels, where the room's text stands.
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(Utf8Row(row, 18, 63), std::string(63, ' ')) << row;
}

TEST(Pictures, StatueKeepsItsSlotsCaptionsAndJewels) {
    Draw(StatuePictureText());
    for (int column = 1; column <= 80; ++column) {
        for (int row : {1, 18}) {
            EXPECT_EQ(Cell(row, column).glyph, Glyph("─"));
            EXPECT_EQ(Cell(row, column).fg, 1);
        }
    }
    // The column of each slot's digit. The caption starts two columns to the left, so slot 1 with
    // its digit at 28 fills columns 26 to 30.
    int digitColumn[] = {28, 38, 49, 60, 70};
    for (int slot = 1; slot <= 5; ++slot) {
        int c = digitColumn[slot - 1];
        EXPECT_EQ(Utf8Row(11, c - 2, 5), "((" + std::to_string(slot) + "))");
    }
    const char* upper[] = {"Five slots are", "at the base of", "the statue, and",
                           "five jewels",    "are on the",     "floor...."};
    for (int i = 0; i < 6; ++i) {
        // Compares only as many columns as the caption is long, so whatever follows it in the 16
        // columns read is not checked.
        EXPECT_EQ(Utf8Row(3 + i, 3, 16).substr(0, std::string(upper[i]).size()), upper[i]);
        EXPECT_EQ(Cell(3 + i, 3).fg, 4);
    }
    EXPECT_EQ(Utf8Row(14, 3, 40), "You recognize right away that the jewels");
    EXPECT_EQ(Utf8Row(15, 3, 40), "fit into the slots.  You decide to try a");
    EXPECT_EQ(Utf8Row(16, 3, 39), "sequence.  Enter your guess in letters,");
    EXPECT_EQ(Utf8Row(17, 3, 34), "for the order (ACEDB, for example)");
    EXPECT_EQ(Cell(17, 3).fg, 4);
    for (int row : {10, 11}) {
        for (int column = 1; column <= 17; ++column)
            EXPECT_EQ(Cell(row, column).bg, 6) << row << "," << column;
        EXPECT_EQ(Cell(row, 80).bg, 6) << row;
    }
    struct Jewel {
        int column;
        char letter;
        int stone;
        int bright;
    };
    // The letters stand 7 columns apart. Each bright colour is its stone's number plus 8, the same
    // colour with intensity, as in 4 and 12 for C.
    const Jewel jewels[] = {
        {47, 'A', 1, 9}, {54, 'B', 2, 10}, {61, 'C', 4, 12}, {68, 'D', 5, 13}, {75, 'E', 3, 11}};
    for (const Jewel& j : jewels) {
        for (int row = 14; row <= 16; ++row)
            EXPECT_EQ(Cell(row, j.column).bg, j.stone) << j.letter;
        // The letter stands directly under its stone, which fills rows 14 to 16.
        EXPECT_EQ(Cell(17, j.column).glyph, j.letter);
        EXPECT_EQ(Cell(17, j.column).fg, j.bright);
    }
}

TEST(Pictures, TitleKeepsToItsAreas) {
    Draw(TitlePicture());
    for (int row : {2, 10, 22, 23})
        EXPECT_EQ(ConsoleRowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(ConsoleRowText(1).substr(0, 3), "   ");
    EXPECT_NE(Cell(1, 4).glyph, ' ');
    EXPECT_EQ(Cell(1, 4).fg, 4);
    // Column 29 is blank and 30 is not, which fixes where the next part of the top row begins.
    EXPECT_EQ(Cell(1, 29).glyph, ' ');
    EXPECT_NE(Cell(1, 30).glyph, ' ');
    for (int row = 3; row <= 9; ++row) {
        // Each post is one shaded column with ten columns of red to its right, so the post at 30
        // colours 31 to 40.
        for (int post : {1, 30, 60}) {
            EXPECT_EQ(Cell(row, post).glyph, Glyph("░"));
            EXPECT_EQ(Cell(row, post).fg, 4);
            for (int column = post + 1; column <= post + 10; ++column) {
                EXPECT_EQ(Cell(row, column).bg, 4) << row << "," << column;
                // The foreground of a blank cell cannot be seen, so it is left open.
                if (Cell(row, column).glyph != ' ') {
                    EXPECT_EQ(Cell(row, column).fg, 15);
                }
            }
        }
    }
    for (int row : {5, 9}) {
        // The first and last columns of the three lines between the red areas: 12 to 29, 41 to 59
        // and 71 to 80.
        for (int column : {12, 29, 41, 59, 71, 80}) {
            EXPECT_EQ(Cell(row, column).glyph, Glyph("─")) << row << "," << column;
            EXPECT_EQ(Cell(row, column).fg, 4);
        }
    }
    // Two frames, one inside the other: the outer has corners at row 11, column 6 and row 21,
    // column 75, the inner at row 12, column 8 and row 19, column 71. Their edges differ in colour
    // from place to place, so single cells are sampled.
    EXPECT_EQ(Utf8Row(11, 6, 2), "┌─");
    EXPECT_EQ(Cell(11, 6).fg, 8);
    EXPECT_EQ(Cell(11, 40).fg, 15);
    EXPECT_EQ(Cell(21, 75).glyph, Glyph("┘"));
    EXPECT_EQ(Cell(16, 6).fg, 15);
    EXPECT_EQ(Cell(12, 75).fg, 8);
    EXPECT_EQ(Cell(12, 8).glyph, Glyph("┌"));
    EXPECT_EQ(Cell(12, 8).fg, 7);
    EXPECT_EQ(Cell(12, 40).fg, 4);
    EXPECT_EQ(Cell(13, 10).fg, 15);
    EXPECT_EQ(Cell(13, 40).fg, 8);
    EXPECT_EQ(Cell(19, 71).glyph, Glyph("┘"));
    EXPECT_EQ(Utf8Row(14, 12, 58), "You get a sinking feeling as the elevator descends slowly,");
    EXPECT_EQ(Utf8Row(16, 12, 55), "one above it. The Grave Shade's Den approaches and your");
    EXPECT_EQ(Cell(16, 12).fg, 4);
    // The sentence starts at column 12, which puts the G of "Grave" at 30 and the a of
    // "approaches" at 48. The name is bright red, and the text after it goes back to dark red.
    EXPECT_EQ(Cell(16, 30).fg, 12);
    EXPECT_EQ(Cell(16, 48).fg, 4);
    EXPECT_EQ(Utf8Row(17, 12, 58), "gut churns.  Rumor has it that the Grave Shade is the most");
    EXPECT_EQ(Utf8Row(18, 12, 58), "Cold Hearted female... and not even insanity can save you.");
}

}  // namespace
