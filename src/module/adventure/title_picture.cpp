#include "module/adventure/pictures.h"
const std::string& TitlePicture() { static std::string s; return s; }
void TitleScreen() {}
