// The node's modem configuration and the port start-up.
#pragma once

#include <string>
#include <string_view>

// "MODEM.CFG" for node 0, else "MODEM." and the node number.
std::string ModemConfigFileName(int node);

// Parses the nine items into terminal's fields (CallerName, portNumber ...). Raises a RuntimeFault
// when fewer than nine items are there.
void ParseModemConfig(std::string_view bytes);

// Reads the file, opens the port, starts the console view as the mode allows, and ends the program
// with the FOSSIL note when the driver does not answer.
void ReadModemConfig();
