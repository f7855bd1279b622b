// The Information Center's services, the ShadeLog and the encounter in the Lair.
#pragma once

#include <string>

void ShowShadeRecord();  // key 2
int PizzaDelivery();     // key 3, returns ROOM_STAY
void ViewShadeLog();     // key 4

// DataPath + "SHADELOG.DAT".
std::string ShadeLogPath();
// Appends one line and CR LF to SHADELOG.DAT with one write.
void AppendShadeLog(const std::string& line);
// "`0 " + name fitted to 15 + " - `2" + words.
std::string ShadeLogEntry(const std::string& name, const std::string& words);

// Every command in the Lair; returns room 2 after the kill or ROOM_NO_MATCH; the death never returns.
int LairCommand(const std::string& key);
