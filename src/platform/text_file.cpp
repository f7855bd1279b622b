#include "platform/text_file.h"
bool TextAtEnd(const TextCursor& c) { return c.position >= c.bytes.size(); }
bool TextItemsAtEnd(const TextCursor& c) { return c.position >= c.bytes.size(); }
std::string ReadTextLine(TextCursor&) { return ""; }
std::string ReadTextItem(TextCursor&) { return ""; }
std::vector<std::string> SplitLines(std::string_view) { return {}; }
