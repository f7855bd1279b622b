#include "platform/console.h"
ConsoleState console;
void ConsoleReset() { console = ConsoleState{}; }
void ConsoleSetColours(int, int) {}
void ConsoleSetForeground(int) {}
void ConsoleSetBackground(int) {}
void ConsolePutGlyph(unsigned char) {}
void ConsoleCarriageReturn() {}
void ConsoleLineFeed() {}
void ConsoleBackspace() {}
void ConsoleNewLine() {}
void ConsoleWriteText(std::string_view) {}
void ConsoleGotoXY(int, int) {}
void ConsoleClear() {}
void ConsoleWriteDirect(int, int, std::string_view, int, int) {}
std::string ConsoleRowText(int) { return std::string(80, ' '); }
