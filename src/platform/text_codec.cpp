// CP437 <-> Unicode through glibc iconv. The 256 byte forms are asked of iconv once; whole texts
// going the other way are converted once per distinct text and kept.
#include "platform/text_codec.h"

#include <errno.h>
#include <iconv.h>
#include <string.h>

#include <array>
#include <functional>
#include <unordered_map>

#include "platform/fault.h"

namespace {

// Hashing by view, so looking a literal up allocates nothing.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct CodecState {
    bool bytesBuilt = false;                      // tables below filled
    std::array<std::string, 256> utf8OfByte;      // UTF-8 form of each byte
    std::array<char32_t, 256> codePointOfByte{};  // code point of each byte
    std::unordered_map<std::string, unsigned char, TextHash, std::equal_to<>> byteOfUtf8;  // 128-255 back
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts;         // UTF-8 -> CP437
};

CodecState codec;

iconv_t OpenConverter(const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        RaiseFault(std::string("iconv ") + from + " to " + to + ": " + strerror(errno));
    }
    return converter;
}

// Converts from `in` on, appending to `output`, until the input ends (true) or iconv refuses a
// character (false; `in` and `inLeft` then point at it).
bool ConvertRun(iconv_t converter, char*& in, size_t& inLeft, std::string& output) {
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}

// Converts a whole input with one converter; false when iconv refuses the input.
bool ConvertAll(iconv_t converter, std::string_view input, std::string& output) {
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    output.clear();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return ConvertRun(converter, in, inLeft, output);
}

// The code point of one character in UTF-32LE.
char32_t CodePointOfUtf32(std::string_view utf32) {
    char32_t codePoint = 0;
    for (int i = 3; i >= 0; --i)
        codePoint = (codePoint << 8) | static_cast<unsigned char>(utf32[i]);
    return codePoint;
}

void BuildByteTables() {
    iconv_t toUtf8 = OpenConverter("UTF-8", "CP437");
    iconv_t toUtf32 = OpenConverter("UTF-32LE", "CP437");
    std::string utf8;
    std::string utf32;
    for (int byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        const bool known = ConvertAll(toUtf8, {&input, 1}, utf8) && ConvertAll(toUtf32, {&input, 1}, utf32) &&
                           utf32.size() == 4;
        codec.utf8OfByte[byte] = known ? utf8 : "?";
        codec.codePointOfByte[byte] = known ? CodePointOfUtf32(utf32) : U'?';
        if (known && byte >= 128) codec.byteOfUtf8.emplace(utf8, static_cast<unsigned char>(byte));
    }
    iconv_close(toUtf8);
    iconv_close(toUtf32);
    codec.bytesBuilt = true;
}

void NeedByteTables() {
    if (!codec.bytesBuilt) BuildByteTables();
}

// Length of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Converts with iconv, putting "?" for each character (or stray byte) CP437 has no form for.
std::string ConvertToCp437(std::string_view utf8) {
    static iconv_t converter = OpenConverter("CP437", "UTF-8");
    std::string result;
    result.reserve(utf8.size());
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (!ConvertRun(converter, in, inLeft, result)) {
        // EILSEQ or an incomplete sequence at the end: one "?" for the character, then go on.
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(*in));
        size_t skip = 1;
        while (skip < length && skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
            ++skip;
        result += '?';
        in += skip;
        inLeft -= skip;
    }
    return result;
}

}  // namespace

const std::string& Cp437(std::string_view utf8) {
    auto found = codec.texts.find(utf8);
    if (found != codec.texts.end()) return found->second;
    return codec.texts.emplace(std::string(utf8), ConvertToCp437(utf8)).first->second;
}

std::string Utf8FromCp437(std::string_view cp437) {
    NeedByteTables();
    std::string result;
    result.reserve(cp437.size() * 2);
    for (char c : cp437)
        result += codec.utf8OfByte[static_cast<unsigned char>(c)];
    return result;
}

int Cp437ByteOfUtf8(std::string_view character) {
    NeedByteTables();
    auto found = codec.byteOfUtf8.find(character);
    return found == codec.byteOfUtf8.end() ? -1 : found->second;
}

char32_t CodePointFromCp437(unsigned char byte) {
    NeedByteTables();
    return codec.codePointOfByte[byte];
}
