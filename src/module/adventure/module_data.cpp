#include "module/adventure/module_data.h"
char ModuleChar(int) { return ' '; }
void SetModuleChar(int, char) {}
