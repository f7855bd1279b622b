#include "module/hostdata/message_file.h"
std::string MessageFromRecord(std::string_view) { return ""; }
void OpenMessageFile() {}
void CloseMessageFile() {}
bool MessageFileOpen() { return false; }
std::string MessageText(int) { return ""; }
void ShowMessage(int) {}
