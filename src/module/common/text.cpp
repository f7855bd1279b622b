/*
 * Fits, trims, parses and formats the fixed-width texts that the module's records and screens use.
 * Both number readers share LeadingDecimal, so they agree on where a number starts and stops, and
 * differ only in how they convert its digits. Blank means the space character alone, and widths
 * and positions count bytes.
 */
#include "module/common/text.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/clock.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of the leading decimal number of a text; both digit runs empty when there is none.
struct DecimalParts {
    bool negative = false;
    std::string_view whole;     // digits before the point
    std::string_view fraction;  // digits after it
};

// The parts are views into the text, which must outlive them. "  -12.50x" gives negative, "12" and
// "50"; there are no exponents, so "1e5" reads as 1, and a blank after the sign ends the number.
DecimalParts LeadingDecimal(std::string_view text) {
    DecimalParts parts;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    parts.whole = text.substr(start, i - start);
    if (i < text.size() && text[i] == '.') {
        start = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        parts.fraction = text.substr(start, i - start);
    }
    return parts;
}

// Adds one decimal digit to a magnitude, staying at LLONG_MAX instead of overflowing.
long long PushDigit(long long magnitude, char digit) {
    const int d = digit - '0';
    // Tested before multiplying, because signed overflow is undefined. Once at LLONG_MAX, further
    // digits leave it there.
    if (magnitude > (LLONG_MAX - d) / 10) return LLONG_MAX;
    return magnitude * 10 + d;
}

}  // namespace

std::string FixWidth(std::string_view text, int width) {
    // A negative width would turn into a huge size_t below.
    if (width <= 0) return "";
    std::string fitted(text.substr(0, static_cast<size_t>(width)));
    fitted.resize(static_cast<size_t>(width), ' ');
    return fitted;
}

double NumericValue(std::string_view text) {
    const DecimalParts parts = LeadingDecimal(text);
    if (parts.whole.empty() && parts.fraction.empty()) return 0;
    std::string number = parts.whole.empty() ? "0" : std::string(parts.whole);
    if (!parts.fraction.empty()) number += "." + std::string(parts.fraction);
    double value = 0;
    // When the number is out of range, from_chars leaves value unchanged, so the digits decide: a
    // nonzero digit before the point means too large, otherwise the number is too small and
    // becomes 0.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
        std::errc::result_out_of_range)
        value = parts.whole.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
    return parts.negative ? -value : value;
}

// Exact in decimal for any length of digits: the whole part saturates, and the first fraction
// digit decides the rounding (halves away from zero).
long long WholeValue(std::string_view text) {
    const DecimalParts parts = LeadingDecimal(text);
    long long magnitude = 0;
    for (char digit : parts.whole)
        magnitude = PushDigit(magnitude, digit);
    // Rounding the magnitude before the sign is applied takes halves away from zero: "2.5" gives
    // 3, "-2.5" gives -3, "2.49" gives 2. The last test keeps a saturated value from overflowing.
    if (!parts.fraction.empty() && parts.fraction[0] >= '5' && magnitude < LLONG_MAX) ++magnitude;
    return parts.negative ? -magnitude : magnitude;
}

std::string SignedNumber(long long n) {
    return (n >= 0 ? " " : "") + std::to_string(n);
}

std::string PlainNumber(long long n) {
    return std::to_string(n);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // Bytes outside a to z, such as CP437 letters, pass through unchanged whatever the locale.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return TrimRight(text.substr(start));
}

int RandomWhole(int n) {
    // The result is at least 1 even for an empty range, so callers with n of 0 or less still get
    // 1.
    if (n < 1) return 1;
    const int value = static_cast<int>(RandomFraction() * n) + 1;
    return value > n ? n : value;  // a fraction just below 1 times a large n can round up to n
}

char DayMark() {
    // On the 27th this gives '7'.
    return static_cast<char>('0' + DayOfMonth() % 10);
}

void SetCharAt(std::string& text, int position, char value) {
    if (position < 1) return;
    // Setting position 5 of "ab" to 'x' gives "ab", two blanks and 'x'.
    if (static_cast<int>(text.size()) < position) text.resize(static_cast<size_t>(position), ' ');
    text[static_cast<size_t>(position - 1)] = value;
}

char CharAt(std::string_view text, int position) {
    if (position < 1 || position > static_cast<int>(text.size())) return ' ';
    return text[static_cast<size_t>(position - 1)];
}

std::string TimeText(long minutes, long seconds) {
    std::string secondsText = PlainNumber(seconds);
    if (secondsText.size() < 2) secondsText = "0" + secondsText;
    // The cut takes from the right, so the seconds go first: 1234567 minutes and 5 seconds show as
    // "1234567:0".
    return (PlainNumber(minutes) + ":" + secondsText).substr(0, static_cast<std::size_t>(TIME_TEXT_LIMIT));
}
