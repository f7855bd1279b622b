#include "module/terminal/show.h"
void Show(std::string_view) {}
void SetColour(int, int, int) {}
void GotoXY(int, int) {}
std::string TranslateColourCodes(std::string_view text) { return std::string(text); }
std::string ColourSequenceFor(int, int) { return ""; }
