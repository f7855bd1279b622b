// How the bytes a caller's line delivers become the keys the module reads. Today's clients send
// more than a DOS-era terminal did; each of the forms below is one key, or none:
//
// - telnet commands (when `telnet` is on): IAC IAC is one data byte 255; IAC WILL/WONT/DO/DONT and
//   its option are dropped; IAC SB ... IAC SE is dropped whole; IAC and any other byte is dropped;
// - UTF-8 (when `utf8` is on): each character becomes its CP437 byte, or nothing when CP437 has
//   none; stray bytes are dropped;
// - a key's escape sequence (ESC "[" parameters and one final byte 64-126, or ESC "O" and one
//   byte) is a key without a character: it gives no byte, and its place among the bytes is kept in
//   `sequenceEnds`; an ESC, or the start of a sequence, that nothing follows for LINE_KEY_PAUSE
//   seconds is handed on as typed;
// - Enter: a NUL or LF directly after a CR is dropped, whenever it comes; an LF that does not
//   follow a CR is Enter too (ssh -T, netcat and pipes send LF alone) and becomes a CR;
// - Backspace: DEL (127) becomes backspace (8).
//
// Every rule holds across reads: a form split anywhere between two reads gives the same keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr double LINE_KEY_PAUSE = 0.05;    // a terminal sends a key's whole sequence at once
constexpr size_t KEY_SEQUENCE_LIMIT = 32;  // longer is no key; the sequence is dropped there

struct LineDecoder {
    bool telnet = true;    // telnet commands are removed
    bool utf8 = false;     // the caller sends UTF-8, which becomes CP437
    int telnetState = 0;   // where in a telnet command the last byte left off
    std::string partial;   // the first bytes of a UTF-8 character
    std::string held;      // an ESC or the start of a key sequence, not yet complete
    double heldSince = 0;  // when the last byte of `held` arrived (monotonic seconds)
    bool afterCr = false;  // the last key handed on was CR
    // Where whole key sequences came: for each, the size the keys had when it ended. The caller
    // takes and clears them.
    std::vector<size_t> sequenceEnds;
};

// Appends to `keys` what `bytes`, received at monotonic time `now`, complete.
void LineDecode(LineDecoder& decoder, std::string_view bytes, double now, std::string& keys);

// Hands held bytes on as typed once LINE_KEY_PAUSE has passed since the last of them.
void LineDecodeExpire(LineDecoder& decoder, double now, std::string& keys);

// Seconds from `now` until held bytes are due to be handed on; a negative value when none are held.
double LineHeldSeconds(const LineDecoder& decoder, double now);
