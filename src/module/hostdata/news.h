// Appending to Mazoria's news file.
#pragma once

#include <string>

// 29 blanks, "`8" and fifteen "─" (CP437 196).
extern const std::string NEWS_SEPARATOR;

// Appends the text to the news file as a line when not empty, then the separator line when
// withSeparator > 0. Each line is one write on an append-mode descriptor.
void AddNews(const std::string& newsFile, const std::string& text, int withSeparator);
