// Text helpers shared by the module's subsystems.
#pragma once

#include <string>
#include <string_view>

// The first `width` characters of the text, padded with blanks to exactly `width` (0 gives "").
std::string FixWidth(std::string_view text, int width);

// The numeric value of a text, by the one rule the module uses everywhere: leading blanks skipped,
// then a decimal number (sign and fraction allowed) that stops at the first character that is not
// part of one; nothing numeric gives 0.
double NumericValue(std::string_view text);
// NumericValue rounded to a whole number (halves away from zero); wide enough for any field.
long long WholeValue(std::string_view text);

// A number joined into a display text: one leading blank when zero or positive, "-" when negative.
std::string SignedNumber(long long n);
// A number stored back into a record field: decimal digits, "-" when negative, no blank.
std::string PlainNumber(long long n);

std::string UpperCase(std::string_view text);  // a-z only
std::string TrimRight(std::string_view text);  // trailing blanks cut
std::string Trim(std::string_view text);       // blanks cut on both sides

// The time left as the prompt and the status line show it: minutes, ":", seconds with at least
// two characters (a "0" put in front), cut to TIME_TEXT_LIMIT characters.
constexpr int TIME_TEXT_LIMIT = 9;
std::string TimeText(long minutes, long seconds);

// A random whole number from 1 to n: the whole part of a random fraction times n, plus 1.
int RandomWhole(int n);

// The once-a-day mark: the last digit of today's day of the month, "0" to "9".
char DayMark();

// Sets character `position` (from 1) of the text, padding it with blanks when it is shorter.
void SetCharAt(std::string& text, int position, char value);
// Character `position` (from 1), or a blank when the text is shorter.
char CharAt(std::string_view text, int position);
