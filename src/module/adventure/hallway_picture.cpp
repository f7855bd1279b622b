#include "module/adventure/pictures.h"
const std::string& HallwayPictureText() { static std::string s; return s; }
void HallwayPicture() {}
