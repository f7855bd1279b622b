#include "platform/text_file.h"

#include "platform/fault.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

[[noreturn]] void RaisePastEnd() {
    RaiseFault("input past end of file");
}

// Steps over one line end (CR LF, LF, or a CR alone) if one is next.
void SkipLineEnd(TextCursor& cursor) {
    const std::string_view bytes = cursor.bytes;
    if (cursor.position < bytes.size() && bytes[cursor.position] == '\r') ++cursor.position;
    if (cursor.position < bytes.size() && bytes[cursor.position] == '\n') ++cursor.position;
}

// Steps over blanks and line ends; the position is then at an item or at the end.
void SkipToItem(TextCursor& cursor) {
    const std::string_view bytes = cursor.bytes;
    while (cursor.position < bytes.size() &&
           (IsBlank(bytes[cursor.position]) || IsLineEnd(bytes[cursor.position])))
        ++cursor.position;
}

// Steps over what ends an item: a comma, or a line end.
void SkipItemEnd(TextCursor& cursor) {
    if (cursor.position >= cursor.bytes.size()) return;
    if (cursor.bytes[cursor.position] == ',')
        ++cursor.position;
    else
        SkipLineEnd(cursor);
}

// From the opening quote: the text up to the closing quote (or the line end when it is missing);
// anything between the closing quote and the item's end is not part of the item.
std::string ReadQuotedItem(TextCursor& cursor) {
    const std::string_view bytes = cursor.bytes;
    size_t start = ++cursor.position;
    while (cursor.position < bytes.size() && bytes[cursor.position] != '"' &&
           !IsLineEnd(bytes[cursor.position]))
        ++cursor.position;
    std::string item(bytes.substr(start, cursor.position - start));
    while (cursor.position < bytes.size() && bytes[cursor.position] != ',' &&
           !IsLineEnd(bytes[cursor.position]))
        ++cursor.position;
    return item;
}

std::string ReadPlainItem(TextCursor& cursor) {
    const std::string_view bytes = cursor.bytes;
    size_t start = cursor.position;
    while (cursor.position < bytes.size() && bytes[cursor.position] != ',' &&
           !IsLineEnd(bytes[cursor.position]))
        ++cursor.position;
    size_t end = cursor.position;
    while (end > start && IsBlank(bytes[end - 1]))
        --end;
    return std::string(bytes.substr(start, end - start));
}

}  // namespace

bool TextAtEnd(const TextCursor& cursor) {
    return cursor.position >= cursor.bytes.size();
}

bool TextItemsAtEnd(const TextCursor& cursor) {
    TextCursor probe = cursor;
    SkipToItem(probe);
    return TextAtEnd(probe);
}

std::string ReadTextLine(TextCursor& cursor) {
    if (TextAtEnd(cursor)) RaisePastEnd();
    const std::string_view bytes = cursor.bytes;
    size_t start = cursor.position;
    size_t newline = bytes.find('\n', start);
    size_t end = newline == std::string_view::npos ? bytes.size() : newline;
    cursor.position = newline == std::string_view::npos ? bytes.size() : newline + 1;
    if (newline != std::string_view::npos && end > start && bytes[end - 1] == '\r') --end;
    return std::string(bytes.substr(start, end - start));
}

std::string ReadTextItem(TextCursor& cursor) {
    SkipToItem(cursor);
    if (TextAtEnd(cursor)) RaisePastEnd();
    std::string item = cursor.bytes[cursor.position] == '"' ? ReadQuotedItem(cursor) : ReadPlainItem(cursor);
    SkipItemEnd(cursor);
    return item;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    TextCursor cursor{bytes, 0};
    while (!TextAtEnd(cursor))
        lines.push_back(ReadTextLine(cursor));
    return lines;
}

void NextTextBlock(LinePieces& pieces, std::string_view block) {
    pieces.block = block;
    pieces.position = 0;
}

bool NextLinePiece(LinePieces& pieces, LinePiece& piece) {
    const std::string_view block = pieces.block;
    if (pieces.heldCr) {
        if (pieces.position >= block.size()) return false;
        pieces.heldCr = false;
        if (block[pieces.position] == '\n') {  // the held CR was the line end's
            ++pieces.position;
            pieces.inLine = false;
            piece = {"", true};
        } else {
            piece = {"\r", false};
        }
        return true;
    }
    if (pieces.position >= block.size()) return false;
    const std::string_view rest = block.substr(pieces.position);
    const size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) {
        // A CR at the block's end may belong to the line end that the next block completes.
        pieces.heldCr = rest.back() == '\r';
        pieces.position = block.size();
        pieces.inLine = true;
        piece = {rest.substr(0, rest.size() - (pieces.heldCr ? 1 : 0)), false};
        return !piece.bytes.empty() || NextLinePiece(pieces, piece);
    }
    size_t end = newline;
    if (end > 0 && rest[end - 1] == '\r') --end;
    pieces.position += newline + 1;
    pieces.inLine = false;
    piece = {rest.substr(0, end), true};
    return true;
}

bool LastLinePiece(LinePieces& pieces, LinePiece& piece) {
    if (!pieces.inLine) return false;
    piece = {pieces.heldCr ? "\r" : "", true};  // a CR at the very end is part of the line
    pieces.heldCr = false;
    pieces.inLine = false;
    return true;
}
