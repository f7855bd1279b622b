/*
 * Builds the cursor-position sequence: At(22, 1) gives ESC "[22;1H".
 */
#include "module/adventure/picture_ansi.h"

std::string At(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
