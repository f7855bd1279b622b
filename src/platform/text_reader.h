// A sequential text file read line by line, through one block buffer reused for the whole file:
// the lines come in pieces (text_file.h), so memory does not grow with a line's length or the
// file's size.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/text_file.h"

constexpr size_t TEXT_BLOCK = 65536;  // bytes asked for by each read

struct TextReader {
    FileHandle file;
    std::unique_ptr<char[]> block;  // TEXT_BLOCK bytes, read into again and again
    long long offset = 0;           // of the next read
    bool atEnd = false;             // a read has found the end of the file
    LinePieces pieces;              // the current block cut into lines
};

// Opens the file for reading; raises when it cannot.
TextReader OpenTextReader(const std::string& path);
// The next piece of the file's lines; false after the last one. Raises on a read error.
bool ReadLinePiece(TextReader& reader, LinePiece& piece);
// Closes the file; raises when close reports an error.
void CloseTextReader(TextReader& reader);
