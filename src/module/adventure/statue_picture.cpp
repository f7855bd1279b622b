#include "module/adventure/pictures.h"
const std::string& StatuePictureText() { static std::string s; return s; }
void StatuePicture() {}
