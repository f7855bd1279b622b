// CP437 <-> Unicode, from glibc iconv's table of the code page. Texts in the sources are UTF-8 for
// readability; the caller's line and the console model carry CP437 bytes. Every function here is
// safe to call from any thread, and raises a RuntimeFault when the C library has no CP437 converter.
#pragma once

#include <string>
#include <string_view>

// The CP437 bytes of a UTF-8 text. Characters without a CP437 form, and bytes that are not UTF-8
// (a stray byte, a broken or cut-off sequence, an overlong form, a surrogate), become one "?" each.
std::string Cp437(std::string_view utf8);

// The UTF-8 form of CP437 bytes (control bytes 0-31 and 127 are kept as they are).
std::string Utf8FromCp437(std::string_view cp437);

// The CP437 byte (128-255) of one UTF-8 character, or -1 when CP437 has no such character.
int Cp437ByteOfUtf8(std::string_view character);

// Appends the UTF-8 form of one valid code point (not a surrogate, at most 0x10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t codePoint);

// The Unicode code point of one CP437 byte (bytes below 32 and 127 map to themselves).
char32_t CodePointFromCp437(unsigned char byte);
