// Building blocks of the fixed pictures. Every colour is a whole selection (intensity, foreground,
// background), so the caller's terminal and the local interpreter, which keeps the parts of a
// selection that a sequence leaves out, show the same colours.
#pragma once

#include <string>

inline const std::string PICTURE_GREY = "\x1b[0;37;40m";  // also the reset at a picture's end
inline const std::string PICTURE_DARK_GREY = "\x1b[1;30;40m";
inline const std::string PICTURE_WHITE = "\x1b[1;37;40m";
inline const std::string PICTURE_YELLOW = "\x1b[1;33;40m";
inline const std::string PICTURE_RED = "\x1b[0;31;40m";
inline const std::string PICTURE_BRIGHT_RED = "\x1b[1;31;40m";
inline const std::string PICTURE_BLUE = "\x1b[0;34;40m";
inline const std::string PICTURE_WHITE_ON_RED = "\x1b[1;37;41m";

// ESC "[" row ";" column "H".
std::string At(int row, int column);
