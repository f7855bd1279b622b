// The serial kit: the caller's line. Port 0, or below, is no port (every operation a no-op); with
// useFossil non-zero the host has attached the line to standard input and output (driver mode);
// otherwise ports 1-4 and the COM base addresses are /dev/ttyS0-3, or the devices named by
// GRAVDEN_COM1-4.
//
// Carrier loss: DCD dropped where the device has modem lines, a hang-up seen by poll, end of file
// or EIO on read, EPIPE or EIO on write, or SIGHUP/SIGTERM received.
#pragma once

#include <string_view>

constexpr int FOSSIL_SIGNATURE = 0x1954;
constexpr double SERIAL_STALL_SECONDS = 120;  // as long as a caller may sit silent at a prompt

void SerialOpen(int port, int& irqOrStatus, int dataBits, int parity, int stopBits, long baud,
                int flowControl, int useFossil);
// Sends every byte in order in as few writes as the line takes, waiting when it is full; drops the
// rest once the carrier is gone. Nothing without a port. A line that takes no byte at all for
// SERIAL_STALL_SECONDS counts as a lost carrier, so a caller who vanished without a hang-up
// cannot hold the node in a send forever.
void SerialSendString(std::string_view text);
int SerialCarrierLost();
int SerialCharReady();
int SerialReadChar();
void SerialPurgeInput();
void SerialSetCarrierMode(int mode);
// Restores the line settings found; never drops DTR.
void SerialClose();

// Which mode SerialOpen chose: none (port 0 or not opened), driver (standard input and output)
// or device.
enum SerialMode { SERIAL_NONE, SERIAL_DRIVER, SERIAL_DEVICE };
SerialMode SerialModeInUse();

// Descriptor to poll for received characters, or -1.
int SerialInputFd();

// Attaches the kit to given descriptors as an open line, for unit tests.
void SerialAttachForTest(int readFd, int writeFd);
void SerialResetForTest();
// Shortens the stall limit, for tests.
void SerialSetStallLimitForTest(double seconds);
