// The statue screen of the jewel puzzle.
#pragma once

#include <string>

// The picture's bytes, CP437, ready for Show; ends with the cursor at row 20, column 1.
const std::string& StatuePictureText();
void StatuePicture();
