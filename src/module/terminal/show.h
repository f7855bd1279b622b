// Everything the caller sees goes through Show: colour codes become ANSI sequences, the text goes
// to the caller's line and then to the local screen.
#pragma once

#include <string>
#include <string_view>

inline const std::string CrLf = "\r\n";

// Shows a text in the module's markup (a back-quote and one character is a colour code).
// Ends the visit (VisitEnd) when the carrier is lost, before anything is sent.
void Show(std::string_view text);

// Builds ESC "[" intensity ";" 30+fg ";" 40+bg "m" into terminal.colourSequence; shows it when
// quiet is 0.
void SetColour(int foreground, int background, int quiet);

// Moves both cursors; positions off the caller's 80 x 24 screen are ignored.
void GotoXY(int column, int row);

// The text with its colour codes replaced by ANSI sequences, as Show sends it.
std::string TranslateColourCodes(std::string_view text);

// The ANSI sequence SetColour builds, without side effects.
std::string ColourSequenceFor(int foreground, int background);
