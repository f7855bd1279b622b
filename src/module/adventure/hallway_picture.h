// The hallway's picture beside its text: walls, torches and the six push-panels.
#pragma once

#include <string>

// The picture's bytes, CP437, ready for Show; ends with the cursor at row 17, column 1.
const std::string& HallwayPictureText();
void HallwayPicture();
