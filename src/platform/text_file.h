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

// A text that comes block by block, cut into the same lines as ReadTextLine gives without holding
// any line whole: each line comes as one or more pieces, the last of which ends it. The pieces
// point into the block (or at a lone CR held over from the block before), so nothing is copied.
struct LinePieces {
    std::string_view block;  // the block being cut
    size_t position = 0;     // its next byte
    bool heldCr = false;     // the block before ended in a CR: dropped if this one starts with a LF
    bool inLine = false;     // a piece of a line that has not ended yet has been given
};

struct LinePiece {
    std::string_view bytes;  // the piece, without the line end
    bool endsLine = false;   // the last piece of its line
};

// Starts on the next block, once NextLinePiece has used up the one before.
void NextTextBlock(LinePieces& pieces, std::string_view block);
// The next piece from the block; false once the block is used up.
bool NextLinePiece(LinePieces& pieces, LinePiece& piece);
// After the last block: the piece that ends a last line without a line end; false when none.
bool LastLinePiece(LinePieces& pieces, LinePiece& piece);
