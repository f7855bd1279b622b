// The fixed ANSI pictures: absolute positions, CP437 glyphs, no back-quotes.
#pragma once

#include <string>

// The pictures' bytes, CP437, ready for Show.
const std::string& TitlePicture();        // ends ESC "[22;1H" ESC "[0m"
const std::string& StatuePictureText();   // ends with the cursor at row 20, column 1
const std::string& HallwayPictureText();  // ends with the cursor at row 17, column 1

void TitleScreen();
void StatuePicture();
void HallwayPicture();
