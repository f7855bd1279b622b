#include "module/terminal/local_ansi.h"
void LocalAnsiWrite(std::string_view) {}
