// Sequential text read by lines and by items, from bytes already read (so tests and fuzzers can feed
// them without a disk). Lines end with CR LF or LF alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TextCursor {
    std::string_view bytes;  // the whole file
    size_t position = 0;     // next byte to read
};

// True when nothing but the end of the file is left (for items: nothing but blanks and line ends).
bool TextAtEnd(const TextCursor& cursor);
bool TextItemsAtEnd(const TextCursor& cursor);

// The next line without its line end. Raises a RuntimeFault ("input past end of file") at the end.
std::string ReadTextLine(TextCursor& cursor);

// The next item: leading blanks (and empty line ends) skipped; an item ends at a comma or a line
// end; a text in double quotes may hold commas (the quotes are not part of the item); trailing
// blanks of an unquoted item are cut. Raises a RuntimeFault ("input past end of file") when no
// item is left.
std::string ReadTextItem(TextCursor& cursor);

// All lines of a text; a last line without line end counts, an empty end does not.
std::vector<std::string> SplitLines(std::string_view bytes);
