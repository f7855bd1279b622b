// CP437 <-> Unicode from the code page's table, which glibc iconv gives once per process. Texts are
// converted per call against that table; nothing is kept between calls.
#include "platform/text_codec.h"

#include <errno.h>
#include <iconv.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "platform/fault.h"

namespace {

struct CharacterByte {
    char32_t character;  // the Unicode character
    unsigned char byte;  // its CP437 byte, 128-255
};

// The code page as iconv gives it, read once and never changed after.
struct CodePage {
    std::array<char32_t, 256> codePointOfByte{};   // code point of each byte ('?' where iconv has none)
    std::array<CharacterByte, 128> byCharacter{};  // bytes 128-255 by their characters, for a binary search
    size_t known = 0;                              // entries of byCharacter in use
};

iconv_t OpenConverter(const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        RaiseFault(std::string("iconv ") + from + " to " + to + ": " + strerror(errno));
    }
    return converter;
}

// The code point of one byte through the converter, or -1 when iconv has none for it.
long CodePointThrough(iconv_t toUtf32, unsigned char byte) {
    char input = static_cast<char>(byte);
    char* in = &input;
    size_t inLeft = 1;
    unsigned char output[8];
    char* out = reinterpret_cast<char*>(output);
    size_t outLeft = sizeof output;
    iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(toUtf32, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) return -1;
    return output[0] | output[1] << 8 | output[2] << 16 | static_cast<long>(output[3]) << 24;
}

CodePage ReadCodePage() {
    iconv_t toUtf32 = OpenConverter("UTF-32LE", "CP437");
    CodePage page;
    for (int byte = 0; byte < 256; ++byte) {
        const long codePoint = CodePointThrough(toUtf32, static_cast<unsigned char>(byte));
        page.codePointOfByte[byte] = codePoint < 0 ? U'?' : static_cast<char32_t>(codePoint);
        if (codePoint >= 0 && byte >= 128)
            page.byCharacter[page.known++] = {static_cast<char32_t>(codePoint),
                                              static_cast<unsigned char>(byte)};
    }
    iconv_close(toUtf32);
    std::sort(page.byCharacter.begin(), page.byCharacter.begin() + page.known,
              [](const CharacterByte& a, const CharacterByte& b) { return a.character < b.character; });
    return page;
}

// The code page, read on first use; a fault (no converter) leaves it unread for the next call.
// Initialising a local static is safe from any thread, and nothing changes it afterwards.
const CodePage& TheCodePage() {
    static const CodePage page = ReadCodePage();
    return page;
}

// The CP437 byte of a code point, or -1 when the code page has none.
int ByteOfCodePoint(const CodePage& page, char32_t codePoint) {
    if (codePoint < 128) return static_cast<int>(codePoint);
    const auto end = page.byCharacter.begin() + page.known;
    const auto found = std::lower_bound(
        page.byCharacter.begin(), end, codePoint,
        [](const CharacterByte& entry, char32_t wanted) { return entry.character < wanted; });
    return found != end && found->character == codePoint ? found->byte : -1;
}

// Length of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One character read from the front of a UTF-8 text.
struct Utf8Character {
    size_t length = 1;       // bytes it takes (at least 1), so a broken one is passed over whole
    char32_t codePoint = 0;  // its code point, when valid
    bool valid = false;      // a complete, shortest-form, non-surrogate sequence
};

// Reads the character at the front of a non-empty text. A broken sequence takes its lead byte and
// the continuation bytes that follow it, up to the length the lead byte announces.
Utf8Character ReadUtf8Character(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t wanted = Utf8SequenceLength(lead);
    Utf8Character read;
    if (lead < 0x80) {
        read.codePoint = lead;
        read.valid = true;
        return read;
    }
    while (read.length < wanted && read.length < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[read.length])))
        ++read.length;
    if (wanted == 1 || read.length < wanted) return read;
    static constexpr unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
    static constexpr char32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t codePoint = lead & LEAD_BITS[wanted];
    for (size_t i = 1; i < wanted; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    read.codePoint = codePoint;
    read.valid =
        codePoint >= SHORTEST[wanted] && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    return read;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp437(std::string_view utf8) {
    const CodePage& page = TheCodePage();
    std::string result;
    result.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character read = ReadUtf8Character(utf8);
        const int byte = read.valid ? ByteOfCodePoint(page, read.codePoint) : -1;
        result += byte < 0 ? '?' : static_cast<char>(byte);
        utf8.remove_prefix(read.length);
    }
    return result;
}

std::string Utf8FromCp437(std::string_view cp437) {
    const CodePage& page = TheCodePage();
    std::string result;
    result.reserve(cp437.size() * 2);
    for (char c : cp437)
        AppendUtf8(result, page.codePointOfByte[static_cast<unsigned char>(c)]);
    return result;
}

int Cp437ByteOfUtf8(std::string_view character) {
    const CodePage& page = TheCodePage();
    if (character.empty()) return -1;
    const Utf8Character read = ReadUtf8Character(character);
    if (!read.valid || read.length != character.size() || read.codePoint < 128) return -1;
    return ByteOfCodePoint(page, read.codePoint);
}

char32_t CodePointFromCp437(unsigned char byte) {
    return TheCodePage().codePointOfByte[byte];
}
