// The serial kit: the caller's line. Port 0, or below, is no port (every operation a no-op); with
// useFossil non-zero the host has attached the line to standard input and output (driver mode);
// otherwise ports 1-4 and the COM base addresses are /dev/ttyS0-3, or the devices named by
// GRAVDEN_COM1-4.
//
// Carrier loss: DCD dropped where the device has modem lines, a hang-up seen by poll, end of file
// or EIO on read, EPIPE or EIO on write, or SIGHUP, SIGTERM or SIGINT received.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr int FOSSIL_SIGNATURE = 0x1954;
constexpr double SERIAL_STALL_SECONDS = 120;  // as long as a caller may sit silent at a prompt
constexpr size_t SEND_GATHER_LIMIT = 16384;   // gathered output is written once this much waits

void SerialOpen(int port, int& irqOrStatus, int dataBits, int parity, int stopBits, long baud,
                int flowControl, int useFossil);
// Sends every byte in order: the bytes are gathered and reach the line at the latest at the next
// SerialFlush, which every wait and the way out call, or once SEND_GATHER_LIMIT bytes are
// gathered; then in as few writes as the line takes, waiting while it is full. Drops the rest once
// the carrier is gone. Nothing without a port. A line that takes no byte at all for
// SERIAL_STALL_SECONDS counts as a lost carrier, so a caller who vanished without a hang-up
// cannot hold the node in a send forever. With GRAVDEN_CHARSET=UTF-8 the CP437 bytes go out as
// UTF-8; on a telnet line every 255 goes out twice.
void SerialSendString(std::string_view text);
// Writes what is gathered. Called before every wait, so nothing is held while the program waits.
void SerialFlush();
// For the last resort: one pass of writes of what is gathered, never waiting for room, with no
// allocation and nothing that can raise a fault; what the line does not take at once is lost.
void SerialFlushWithoutWaiting();
// The lost flag, after asking the line (poll, DCD) when it was not asked in the last 10 ms.
int SerialCarrierLost();
// The lost flag alone, as reads, writes, poll results and signals set it; never asks the line.
int SerialCarrierFlag();
// 1 when a key from the line waits. Keys are what the line's bytes decode to (line_decoder.h):
// telnet commands (unless GRAVDEN_TELNET=0), key sequences, Enter's second byte and UTF-8
// (with GRAVDEN_CHARSET=UTF-8) are taken care of here.
int SerialCharReady();
int SerialReadChar();
// 1 when the next key from the line is a key without a character (a whole key sequence: an arrow,
// a function key), ahead of every byte still waiting; else 0. Only what waits for any key at all
// takes such keys: SerialReadChar passes over them.
int SerialKeySequenceReady();
// Takes that key, when it is ready.
void SerialTakeKeySequence();
void SerialPurgeInput();
void SerialSetCarrierMode(int mode);
// Restores the line settings found; never drops DTR.
void SerialClose();

// What is wrong with GRAVDEN_TELNET, or GRAVDEN_CHARSET, as the environment sets it now: the
// diagnosis the line's start gives, or "" when the setting is fine (unset included).
std::string TelnetSettingProblem();
std::string CharsetSettingProblem();
// The serial device a port number (1-4, or a COM base address) opens in device mode, or "" for a
// port that has none.
std::string SerialDeviceOfPort(int port);

// Which mode SerialOpen chose: none (port 0 or not opened), driver (standard input and output)
// or device.
enum SerialMode { SERIAL_NONE, SERIAL_DRIVER, SERIAL_DEVICE };
SerialMode SerialModeInUse();

// Descriptor to poll for received characters, or -1.
int SerialInputFd();
// What a poll of SerialInputFd found: input is taken, a hang-up marks the carrier lost.
void SerialPolled(short revents);
// True once, for the first wait after the carrier was found lost, so that wait returns at once and
// the later ones on a line known dead do not.
bool SerialLossUnreported();
// Seconds until held key bytes (a lone ESC) are handed on as typed, or a negative value.
double SerialSecondsUntilHeldKey();

// Attaches the kit to given descriptors as an open line, for unit tests. Such a line is asked at
// every check, so a test's hang-up is seen at once; SerialSetAskIntervalForTest puts a limit back.
void SerialAttachForTest(int readFd, int writeFd);
void SerialSetAskIntervalForTest(double seconds);
void SerialResetForTest();
// Shortens the stall limit, for tests.
void SerialSetStallLimitForTest(double seconds);
