#include "platform/console_glyphs.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/text_codec.h"

namespace {

// The nearest ASCII of CP437 128-255, sixteen bytes a row.
constexpr char ASCII_OF_UPPER_HALF[129] =
    "CueaaaaceeeiiiAA"   // 80-8F: accented letters
    "EaAooouuyOUcLYPf"   // 90-9F
    "aiounNao?--//!<>"   // A0-AF
    "###|++++++|+++++"   // B0-BF: shades, then lines, corners and crossings
    "++++-++++++++-++"   // C0-CF
    "+++++++++++#####"   // D0-DF: ... then blocks
    "aBGpSsutFOOd8fen"   // E0-EF: Greek letters and signs
    "=+><()/~o..vn2# ";  // F0-FF
static_assert(sizeof ASCII_OF_UPPER_HALF == 129);

bool IsPlainLocale(const char* name) {
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// True when the locale writes the character, in one column.
bool Writable(wchar_t c) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, c, &state) != static_cast<size_t>(-1) && wcwidth(c) == 1;
}

}  // namespace

void ConsoleGlyphsUseTerminalLocale() {
    setlocale(LC_CTYPE, "");
    if (IsPlainLocale(setlocale(LC_CTYPE, nullptr))) setlocale(LC_CTYPE, "C.UTF-8");
}

void ConsoleGlyphsChoose(wchar_t (&glyphs)[256]) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = CodePointFromCp437(static_cast<unsigned char>(byte));
        const wchar_t glyph = static_cast<wchar_t>(codePoint);
        if (codePoint < 32 || codePoint == 127) {
            glyphs[byte] = L' ';
        } else if (Writable(glyph)) {
            glyphs[byte] = glyph;
        } else {
            glyphs[byte] = static_cast<wchar_t>(NearestAscii(static_cast<unsigned char>(byte)));
        }
    }
}

char NearestAscii(unsigned char cp437) {
    if (cp437 < 128) return cp437 < 32 || cp437 == 127 ? ' ' : static_cast<char>(cp437);
    return ASCII_OF_UPPER_HALF[cp437 - 128];
}
