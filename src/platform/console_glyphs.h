// How each CP437 byte is drawn on the sysop's terminal: as its own character where the terminal's
// character set has it, else as the nearest ASCII, so frames and blocks stay frames and blocks.
#pragma once

// Takes the character type of the terminal's locale (LC_CTYPE only: numbers and the system's
// messages stay as the program reads and shows them). A plain C or POSIX locale knows ASCII alone,
// which no terminal of today is limited to, so C.UTF-8 stands in for it.
void ConsoleGlyphsUseTerminalLocale();

// What each byte is drawn as in the locale in force: its Unicode character when the locale can write
// it in one column, else its nearest ASCII; control bytes as blanks.
void ConsoleGlyphsChoose(wchar_t (&glyphs)[256]);

// The nearest ASCII of a CP437 byte: "+" for corners and crossings, "-" and "|" for lines, "#" for
// blocks and shades, the plain letter for an accented one.
char NearestAscii(unsigned char cp437);
