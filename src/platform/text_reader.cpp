/*
 * Alternates between cutting the current block into pieces and reading the next one over it, so a
 * piece's bytes hold only until the following ReadLinePiece call.
 */
#include "platform/text_reader.h"

TextReader OpenTextReader(const std::string& path) {
    TextReader reader;
    reader.file = OpenForReading(path);
    reader.block.reset(new char[TEXT_BLOCK]);  // not zeroed: every byte used is read first
    return reader;
}

bool ReadLinePiece(TextReader& reader, LinePiece& piece) {
    for (;;) {
        if (NextLinePiece(reader.pieces, piece)) return true;
        if (reader.atEnd) return LastLinePiece(reader.pieces, piece);
        // Reached only with the block used up; a short read is fine, only 0 bytes mean the end.
        const size_t got = ReadOnceInto(reader.file, reader.offset, reader.block.get(), TEXT_BLOCK);
        reader.offset += static_cast<long long>(got);
        if (got == 0)
            reader.atEnd = true;
        else
            NextTextBlock(reader.pieces, {reader.block.get(), got});
    }
}

void CloseTextReader(TextReader& reader) {
    CloseFile(reader.file);
}
