// The caller's bytes pass three stages in turn: telnet commands, then the character set, then the
// key forms. Each stage keeps its own state in the decoder, so nothing depends on where reads end.
#include "platform/line_decoder.h"

#include "platform/text_codec.h"

namespace {

constexpr unsigned char IAC = 255;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
constexpr unsigned char WILL = 251;  // WILL, WONT, DO and DONT are 251-254: each takes an option
constexpr char ESC = 27;
constexpr char CR = 13;
constexpr char LF = 10;
constexpr char NUL = 0;
constexpr char DEL = 127;
constexpr char BACKSPACE = 8;

enum TelnetState { TELNET_DATA, TELNET_COMMAND, TELNET_OPTION, TELNET_SUB, TELNET_SUB_COMMAND };

// The last stage: Enter as one CR, whether it comes as CR, CR LF, CR NUL or LF; DEL as backspace.
void HandOn(LineDecoder& d, char c, std::string& keys) {
    if (d.afterCr && (c == NUL || c == LF)) {
        d.afterCr = false;
        return;
    }
    d.afterCr = c == CR;  // an LF that is Enter has no second byte to drop
    keys += c == DEL ? BACKSPACE : c == LF ? CR : c;
}

void Release(LineDecoder& d, std::string& keys) {
    std::string held;
    held.swap(d.held);
    for (char c : held)
        HandOn(d, c, keys);
}

bool SequenceByte(char c) {
    return c >= 0x20 && c <= 0x3F;  // CSI parameters and intermediates
}

bool FinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}

// Key sequences: held from ESC on until they are complete (dropped) or broken (handed on).
void KeyStage(LineDecoder& d, char c, double now, std::string& keys) {
    if (!d.held.empty()) {
        const bool csi = d.held.size() >= 2 && d.held[1] == '[';
        const bool ss3 = d.held.size() == 2 && d.held[1] == 'O';
        if (d.held.size() == 1 && (c == '[' || c == 'O')) {
            d.held += c;
            d.heldSince = now;
            return;
        }
        if ((csi && FinalByte(c)) || (ss3 && c >= 0x20 && c <= 0x7E)) {
            d.held.clear();  // a whole key sequence: a key without a character
            d.sequenceEnds.push_back(keys.size());
            return;
        }
        if (csi && SequenceByte(c)) {
            d.held += c;
            d.heldSince = now;
            if (d.held.size() >= KEY_SEQUENCE_LIMIT) d.held.clear();
            return;
        }
        Release(d, keys);  // not a key sequence: what was held was typed
    }
    if (c == ESC) {
        d.held.assign(1, ESC);
        d.heldSince = now;
        return;
    }
    HandOn(d, c, keys);
}

size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;  // a continuation byte or no lead at all
}

// UTF-8 characters become CP437 bytes; ASCII passes as it is.
void CharsetStage(LineDecoder& d, unsigned char c, double now, std::string& keys) {
    if (!d.utf8) return KeyStage(d, static_cast<char>(c), now, keys);
    if (!d.partial.empty()) {
        if ((c & 0xC0) == 0x80) {
            d.partial += static_cast<char>(c);
            if (d.partial.size() < Utf8Length(static_cast<unsigned char>(d.partial[0]))) return;
            const int byte = Cp437ByteOfUtf8(d.partial);
            d.partial.clear();
            if (byte >= 0) KeyStage(d, static_cast<char>(byte), now, keys);
            return;
        }
        d.partial.clear();  // a broken character is dropped; this byte starts afresh
    }
    if (c < 0x80) return KeyStage(d, static_cast<char>(c), now, keys);
    if (Utf8Length(c) > 0) d.partial.assign(1, static_cast<char>(c));
}

// Telnet commands are removed; IAC IAC is a data byte 255.
void TelnetStage(LineDecoder& d, unsigned char c, double now, std::string& keys) {
    switch (d.telnetState) {
        case TELNET_DATA:
            if (c == IAC) {
                d.telnetState = TELNET_COMMAND;
                return;
            }
            return CharsetStage(d, c, now, keys);
        case TELNET_COMMAND:
            d.telnetState = c == SB ? TELNET_SUB : c >= WILL && c < IAC ? TELNET_OPTION : TELNET_DATA;
            if (c == IAC) CharsetStage(d, c, now, keys);
            return;
        case TELNET_OPTION:
            d.telnetState = TELNET_DATA;
            return;
        case TELNET_SUB:
            if (c == IAC) d.telnetState = TELNET_SUB_COMMAND;
            return;
        default:  // TELNET_SUB_COMMAND: IAC SE ends the negotiation, anything else stays inside it
            d.telnetState = c == SE ? TELNET_DATA : TELNET_SUB;
            return;
    }
}

}  // namespace

void LineDecode(LineDecoder& decoder, std::string_view bytes, double now, std::string& keys) {
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (decoder.telnet) {
            TelnetStage(decoder, byte, now, keys);
        } else {
            CharsetStage(decoder, byte, now, keys);
        }
    }
}

void LineDecodeExpire(LineDecoder& decoder, double now, std::string& keys) {
    if (!decoder.held.empty() && now - decoder.heldSince >= LINE_KEY_PAUSE) Release(decoder, keys);
}

double LineHeldSeconds(const LineDecoder& decoder, double now) {
    if (decoder.held.empty()) return -1;
    const double left = decoder.heldSince + LINE_KEY_PAUSE - now;
    return left > 0 ? left : 0;
}
