// The opening picture: the title in large letters, then the descent in the elevator inside a
// triple frame.
#include "module/adventure/title_picture.h"

#include <string>

#include "module/adventure/picture_ansi.h"
#include "module/terminal/show.h"
#include "platform/text_codec.h"

namespace {

constexpr int BANNER_TOP = 3;
constexpr int BANNER_ROWS = 7;
constexpr int STORY_COLUMN = 12;

// The three initials, 10 columns by 7 rows each, on a red field.
const char* const INITIAL_G[BANNER_ROWS] = {" ╔══════╗ ", " ║      ╩ ", " ║        ", " ║   ═══╗ ",
                                            " ║      ║ ", " ║      ║ ", " ╚══════╝ "};
const char* const INITIAL_S[BANNER_ROWS] = {" ╔══════╗ ", " ║      ╩ ", " ║        ", " ╚══════╗ ",
                                            "        ║ ", " ╦      ║ ", " ╚══════╝ "};
const char* const INITIAL_D[BANNER_ROWS] = {" ╔═════╗  ", " ║     ╚╗ ", " ║      ║ ", " ║      ║ ",
                                            " ║      ║ ", " ║     ╔╝ ", " ╚═════╝  "};

// The rest of each word in small letters, rows 6 to 8.
const char* const SMALL_RAVE[3] = {"┬─┐ ┌─┐ ┬  ┬ ┌─┐", "├┬┘ ├─┤ └┐┌┘ ├┤ ", "┴└─ ┴ ┴  └┘  └─┘"};
const char* const SMALL_HADES[3] = {"┬ ┬ ┌─┐ ┌┬┐ ┌─┐┐┌─┐", "├─┤ ├─┤  ││ ├┤  └─┐", "┴ ┴ ┴ ┴ ─┴┘ └─┘ └─┘"};
const char* const SMALL_EN[3] = {"┌─┐ ┌┐┌", "├┤  │││", "└─┘ ┘└┘"};

struct Block {
    int post;                  // column of the dotted post in front of the initial
    const char* const* large;  // the initial
    const char* const* small;  // the rest of the word
    int smallColumn;           // where the small letters start
    int ruleEnd;               // last column of the rules on rows 5 and 9
};

const Block BLOCKS[] = {
    {1, INITIAL_G, SMALL_RAVE, 13, 29},
    {30, INITIAL_S, SMALL_HADES, 41, 59},
    {60, INITIAL_D, SMALL_EN, 72, 80},
};

std::string Repeat(const char* glyph, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += glyph;
    return text;
}

std::string TopLine() {
    return PICTURE_RED + At(1, 4) + "A Mazoria IGM Adventure" + At(1, 30) +
           "Built for the sysops and the brave who descend";
}

std::string Banner() {
    std::string text;
    for (const Block& block : BLOCKS) {
        int first = block.post + 1;
        int afterInitial = first + 10;
        for (int i = 0; i < BANNER_ROWS; ++i) {
            int row = BANNER_TOP + i;
            text += PICTURE_RED + At(row, block.post) + "░" + PICTURE_WHITE_ON_RED + block.large[i];
        }
        for (int row : {5, 9})
            text += PICTURE_RED + At(row, afterInitial) + Repeat("─", block.ruleEnd - afterInitial + 1);
        for (int i = 0; i < 3; ++i)
            text += PICTURE_YELLOW + At(6 + i, block.smallColumn) + block.small[i];
    }
    return text;
}

// One rectangular frame. The corners and the `near` cells beside each corner take the corner
// colour; the rest of the top and bottom edge the edge colour, the rest of the sides the side
// colour.
struct Frame {
    int top, left, bottom, right;
    const std::string& corner;
    const std::string& edge;
    const std::string& side;
};

std::string DrawFrame(const Frame& f) {
    int width = f.right - f.left - 1;
    std::string text;
    for (int row : {f.top, f.bottom}) {
        bool top = row == f.top;
        text += f.corner + At(row, f.left) + (top ? "┌" : "└") + "─";
        text += f.edge + Repeat("─", width - 2);
        text += f.corner + "─" + (top ? "┐" : "┘");
    }
    for (int row = f.top + 1; row < f.bottom; ++row) {
        bool nearCorner = row == f.top + 1 || row == f.bottom - 1;
        const std::string& colour = nearCorner ? f.corner : f.side;
        text += colour + At(row, f.left) + "│" + At(row, f.right) + "│";
    }
    return text;
}

std::string Frames() {
    return DrawFrame({11, 6, 21, 75, PICTURE_DARK_GREY, PICTURE_WHITE, PICTURE_WHITE}) +
           DrawFrame({12, 8, 20, 73, PICTURE_GREY, PICTURE_RED, PICTURE_RED}) +
           DrawFrame({13, 10, 19, 71, PICTURE_WHITE, PICTURE_DARK_GREY, PICTURE_DARK_GREY});
}

std::string Story() {
    std::string text = PICTURE_RED;
    text += At(14, STORY_COLUMN) + "You get a sinking feeling as the elevator descends slowly,";
    text += At(15, STORY_COLUMN) + "floor after floor after floor, each one darker than the";
    text += At(16, STORY_COLUMN) + "one above it. The " + PICTURE_BRIGHT_RED + "Grave Shade's Den " +
            PICTURE_RED + "approaches and your";
    text += At(17, STORY_COLUMN) + "gut churns.  Rumor has it that the Grave Shade is the most";
    text += At(18, STORY_COLUMN) + "Cold Hearted female... and not even insanity can save you.";
    return text;
}

std::string BuildTitle() {
    return PICTURE_GREY + TopLine() + Banner() + Frames() + Story() + PICTURE_GREY + At(22, 1) + "\x1b[0m";
}

}  // namespace

const std::string& TitlePicture() {
    static const std::string picture = Cp437(BuildTitle());
    return picture;
}

void TitleScreen() {
    Show(TitlePicture());
}
