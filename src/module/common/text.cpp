#include "module/common/text.h"
std::string FixWidth(std::string_view text, int width) { std::string s(text.substr(0, width < 0 ? 0 : width)); s.resize(width < 0 ? 0 : width, ' '); return s; }
double NumericValue(std::string_view) { return 0; }
long long WholeValue(std::string_view) { return 0; }
std::string SignedNumber(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }
std::string PlainNumber(long long n) { return std::to_string(n); }
std::string UpperCase(std::string_view text) { return std::string(text); }
std::string TrimRight(std::string_view text) { return std::string(text); }
std::string Trim(std::string_view text) { return std::string(text); }
int RandomWhole(int) { return 1; }
char DayMark() { return '1'; }
void SetCharAt(std::string& text, int position, char value) { if ((int)text.size() < position) text.resize(position, ' '); text[position - 1] = value; }
char CharAt(std::string_view text, int position) { return position >= 1 && position <= (int)text.size() ? text[position - 1] : ' '; }
