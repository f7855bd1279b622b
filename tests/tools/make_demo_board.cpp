// Writes the demo board (the folder demo/ of the source tree) from the board builder:
//     make_demo_board <directory>
// The generated files are kept in the repository; run this again after changing the board below.
#include <cstdio>
#include <string>

#include "support/board.h"

namespace {

// Fills only the fields set here; the others keep the defaults of PlayerSpec until DemoBoard
// changes them, as it does with hostField90 and flags.
PlayerSpec DemoPlayer(const std::string& name, const std::string& sex, int level, int hits,
                      const std::string& experience, char weapon, char defense) {
    PlayerSpec player;
    player.name = name;
    player.sex = sex;
    player.skillLevel = std::to_string(level);
    player.hitPoints = std::to_string(hits);
    player.experience = experience;
    player.weaponCode = std::string(1, weapon);
    player.defenseCode = std::string(1, defense);
    // Both sums follow from the level, so a level 4 player holds 4 * 137 = 548 bucks and has 4 * 4
    // * 250 = 4000 stashed.
    player.bucksOnHand = std::to_string(level * 137);
    player.bucksStashed = std::to_string(level * level * 250);
    player.closetFights = "10";
    player.playerFights = "3";
    return player;
}

// A flags field: blank marks, with the given characters at their 1-based positions, "|" at 20.
std::string Flags(std::initializer_list<std::pair<int, char>> marks) {
    // Positions run from 1 to 19, since 20 belongs to the closing bar; {4, '*'} lands at index 3.
    // Nothing here checks the range, so callers must keep to it.
    std::string flags(19, ' ');
    for (auto [position, mark] : marks)
        flags[static_cast<size_t>(position - 1)] = mark;
    return flags + "|";
}

Board DemoBoard() {
    Board board;
    board.node = 1;
    // This name must also stand before the "~" in a line of nameList, because a caller the list
    // does not know leaves during start-up. Here it leads to Wanderer.
    board.modem.callerName = "Sysop Demo";
    UseLineMode(board, LOCAL_MODE);
    board.timeLeft = " 30 \r\n 0 \r\n";

    PlayerSpec wanderer = DemoPlayer("Wanderer", "M", 4, 70, "2315", 'D', 'C');
    PlayerSpec vex = DemoPlayer("Lady Vex", "F", 7, 160, "14870", 'G', 'F');
    vex.hostField90 = "Elf";
    vex.flags = Flags({{11, '2'}, {16, 'K'}, {17, 'n'}});
    PlayerSpec gus = DemoPlayer("Old Gus", "M", 1, 12, "35", 'A', '0');
    gus.hostField90 = "Hum";
    PlayerSpec raven = DemoPlayer("Raven", "F", 10, 310, "61200", 'J', 'I');
    raven.hostField90 = "Drk";
    raven.flags = Flags({{11, '5'}, {16, 'A'}, {17, 's'}, {18, 'n'}});
    raven.doorGuardName = "Gargoyle";
    raven.doorGuardValue = "400";
    PlayerSpec brutus = DemoPlayer("Brutus", "M", 12, 460, "189990", 'L', 'L');
    brutus.hostField90 = "Orc";
    brutus.flags = Flags({{4, '*'}, {11, '9'}});
    PlayerSpec mira = DemoPlayer("Mira", "F", 2, 35, "410", 'B', 'A');
    mira.hostField90 = "Hob";
    // The dead player of the board: 0 hit points go together with the "^" mark at position 2, and
    // DemoNews reports the death.
    PlayerSpec grimwald = DemoPlayer("Grimwald", "M", 6, 0, "9025", 'F', 'E');
    grimwald.flags = Flags({{2, '^'}});
    grimwald.hostField90 = "Dwf";
    board.players = {wanderer, vex, gus, raven, brutus, mira, grimwald};
    // Same order as board.players, and the part after each "~" repeats that player's name exactly;
    // change both together.
    board.nameList = {"Sysop Demo~Wanderer",  "Vexy Smith~Lady Vex", "Gus Miller~Old Gus",
                      "Rachel Moore~Raven",   "Bruce Tanner~Brutus", "Mira Lind~Mira",
                      "Walter Grimm~Grimwald"};
    board.shadeLog = true;
    return board;
}

// The same line as SEPARATOR in the Lair test: 29 blanks, a colour code and 15 CP437 line
// characters. DemoNews closes each item with it.
std::string NewsSeparator() {
    std::string line = std::string(29, ' ') + "`8";
    for (int i = 0; i < 15; ++i)
        line += '\xC4';
    return line + "\r\n";
}

std::string DemoNews() {
    return "`%Raven `7has slain the `@Cave Troll `7with her `!Frost Blade`7!\r\n" + NewsSeparator() +
           "`%Grimwald `7was found dead in the `8Grave Shade's Den`7...\r\n" +
           "`7  Rumor has it she is `@EVIL`7.\r\n" + NewsSeparator();
}

// The name is padded to 15 characters, as in the entries the Wisdom test expects, so "Raven" takes
// ten blanks before " - ".
std::string DemoShadeLog() {
    return ShadeLogHeading() + "`0 Raven           - `2I came, I saw, I ran back up the elevator.\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_board <directory>\n");
        return 2;
    }
    BoardDir dir;
    dir.path = argv[1];
    Board board = DemoBoard();
    WriteBoard(dir.path, board);
    // The news and the log follow WriteBoard, so their demo texts are what the directory ends up
    // with. Both calls need dir.path, which is why it is cleared only after them.
    WriteFile(dir, board.newsFile, DemoNews());
    WriteFile(dir, board.dataDirectory + "SHADELOG.DAT", DemoShadeLog());
    dir.path.clear();  // the directory is the product, not a temporary one
    return 0;
}
