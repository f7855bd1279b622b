#include "platform/serial.h"
void SerialOpen(int, int&, int, int, int, long, int, int) {}
void SerialSendString(std::string_view) {}
int SerialCarrierLost() { return 0; }
int SerialCharReady() { return 0; }
int SerialReadChar() { return 0; }
void SerialPurgeInput() {}
void SerialSetCarrierMode(int) {}
void SerialClose() {}
SerialMode SerialModeInUse() { return SERIAL_NONE; }
int SerialInputFd() { return -1; }
void SerialAttachForTest(int, int) {}
void SerialResetForTest() {}
