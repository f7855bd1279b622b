// Modulex.dat: the host's standard texts, 80-byte records, open for the whole run. They are shown
// to the caller by ShowMessage (module/adventure/show_message.h).
#pragma once

#include <string>
#include <string_view>

constexpr int MESSAGE_RECORD_LENGTH = 80;

// The text of one record's bytes: the first 75 of its first 78 bytes, trailing blanks cut.
std::string MessageFromRecord(std::string_view record);

void OpenMessageFile(const std::string& dataPath);  // dataPath + "Modulex.dat"; raises when it cannot
void CloseMessageFile();                            // safe when not open
bool MessageFileOpen();

// Record n's text; a record beyond the end reads as "". Raises when the file is not open.
std::string MessageText(int n);
