#include "module/adventure/player_status.h"
int ItemIndex(std::string&) { return 1; }
void ShowPlayerStatus() {}
