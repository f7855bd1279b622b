// The hallway seen from above: walls, six torches a side, and the six push-panels with their
// numbers. Static: no panel is ever drawn pushed.
#include "module/adventure/hallway_picture.h"

#include <string>

#include "module/adventure/picture_ansi.h"
#include "module/adventure/puzzle_rules.h"
#include "module/terminal/show.h"
#include "platform/text_codec.h"

namespace {

constexpr int FIRST_ROW = 4;
constexpr int WALL_COLUMN = 3;
constexpr int FIRST_TORCH_ROW = 5;

// Rows 4 to 16, columns 3 to 10; the doorways are the shaded cells of the first and last row.
const char* const HALLWAY_ROWS[] = {
    "┌─┬░░┬─┐",  // 4
    "│ ├┬┬┤ │",  // 5
    "│ ││││ │",  // 6
    "│ ││││ │",  // 7
    "│ ││││ │",  // 8
    "│ ││││ │",  // 9
    "│ ││││ │",  // 10
    "│ ││││ │",  // 11
    "│ ││││ │",  // 12
    "│ ││││ │",  // 13
    "│ ││││ │",  // 14
    "│ ├┴┴┤ │",  // 15
    "└─┴░░┴─┘",  // 16
};

const std::string PANEL_FACE = "\x1b[0;37;41m    ";

std::string BuildHallway() {
    std::string text = PICTURE_GREY + PICTURE_DARK_GREY;
    int row = FIRST_ROW;
    for (const char* line : HALLWAY_ROWS)
        text += At(row++, WALL_COLUMN) + line;
    for (int panel = 1; panel <= PANEL_TOTAL; ++panel) {
        int torchRow = FIRST_TORCH_ROW + 2 * (panel - 1);
        text += PICTURE_YELLOW + At(torchRow, 4) + "¡" + At(torchRow, 9) + "¡";
        text += PICTURE_GREY + At(torchRow, 11) + std::to_string(panel) + ":";
        text += At(torchRow, 14) + PANEL_FACE;
    }
    return text + PICTURE_GREY + At(17, 1);
}

}  // namespace

const std::string& HallwayPictureText() {
    static const std::string picture = Cp437(BuildHallway());
    return picture;
}

void HallwayPicture() {
    Show(HallwayPictureText());
}
