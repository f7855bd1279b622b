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

// Adds the amount to a record's number field (its numeric value, rounded) and stores the sum back
// without a leading blank. A sum the field's width cannot hold becomes the largest (or, below
// zero, the smallest) one it can, so that the writer's cut to the width never turns it into its
// leading digits.
void AddToRecordField(std::string& field, long long amount, int width);

// Every command in the Lair; returns room 2 after the kill or ROOM_NO_MATCH; the death never returns.
int LairCommand(const std::string& key);
