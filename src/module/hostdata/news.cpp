#include "module/hostdata/news.h"

#include "platform/files.h"

// The fifteen "─" are written as their CP437 byte (196) rather than converted: this constant is
// built before main, when the codec's own tables may not exist yet.
const std::string NEWS_SEPARATOR = std::string(29, ' ') + "`8" + std::string(15, '\xC4');

// Both lines of one call go down in one write on an append-mode descriptor: a line of another node
// can fall between two calls, never inside a line.
void AddNews(const std::string& newsFile, const std::string& text, int withSeparator) {
    std::string lines;
    if (!text.empty()) lines += text + "\r\n";
    if (withSeparator > 0) lines += NEWS_SEPARATOR + "\r\n";
    if (lines.empty())
        TouchForAppend(newsFile);  // nothing to write, but the file is still opened and created
    else
        AppendToFile(newsFile, lines);
}
