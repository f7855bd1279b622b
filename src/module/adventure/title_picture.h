// The title screen: the banner and the descent in the elevator.
#pragma once

#include <string>

// The picture's bytes, CP437, ready for Show; ends ESC "[22;1H" ESC "[0m".
const std::string& TitlePicture();
void TitleScreen();
