// The Information Center through the real program: the patient list and its pages, the record on
// Grave Shade, the ShadeLog view and the once-a-day pizza.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string INFO_CENTER = "Information Center";
const std::string TITLE = "MAZORIA: Cast of Crazies";

std::string Fit(const std::string& text, size_t width) {
    std::string fitted = text.substr(0, width);
    fitted.resize(width, ' ');
    return fitted;
}

// Message 144 of the board's message file, as it stands on the screen.
const std::string MESSAGE_144_VISIBLE = Fit("", 3) + Fit("S", 3) + Fit("Name", 20) + Fit("Level", 7) +
                                        Fit("Experience", 14) + Fit("Alive", 8) + Fit("Clan", 7) +
                                        Fit("Marks", 6) + "Q";

PlayerSpec Patient(const std::string& name, const std::string& experience, const std::string& sex = "M") {
    PlayerSpec player;
    player.name = name;
    player.experience = experience;
    player.sex = sex;
    return player;
}

// A board whose caller (Crusher) is followed by the given players, each in the name list.
Board PatientBoard(const std::vector<PlayerSpec>& others) {
    Board board = DefaultBoard();
    board.players.resize(1);
    board.nameList.resize(1);
    for (const PlayerSpec& player : others) {
        board.players.push_back(player);
        board.nameList.push_back("Caller of " + player.name + "~" + player.name);
    }
    return board;
}

// The list's row as the caller sees it, trailing blanks cut.
std::string ShownRow(const std::string& marker, const std::string& sex, const std::string& name,
                     const std::string& level, const std::string& experience, const std::string& alive,
                     const std::string& host90, const std::string& marks, const std::string& mark) {
    std::string row = marker + Fit(sex, 3) + Fit(name, 20) + Fit(level, 7) + Fit(experience, 14) +
                      Fit(alive, 8) + Fit(host90, 7) + Fit(marks, 6) + mark;
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

struct PageCase {
    const char* name;
    int players;  // the caller included
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class PatientPages : public ::testing::TestWithParam<PageCase> {};

// 15 rows on the first page, then a cleared screen with the headings and up to 20 rows; a page just
// closed with a pause gets no second one at the end.
TEST_P(PatientPages, PauseWhereThePagesEnd) {
    const int players = GetParam().players;
    std::vector<PlayerSpec> others;
    for (int i = 2; i <= players; ++i)
        others.push_back(Patient("Patient " + std::to_string(i), std::to_string(1000 - i)));
    Board board = PatientBoard(others);
    board.players[0].experience = "5000";
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    const int before = PauseCount(run);
    TypeKeys(run, CALLER, "1");
    ASSERT_TRUE(WaitForText(run, CALLER, TITLE));
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(RowText(run.caller, 5), MESSAGE_144_VISIBLE);
    EXPECT_EQ(TextAt(run.caller, 7, 4, 23), "   Crusher             ");
    if (players >= 15) {
        EXPECT_EQ(TextAt(run.caller, 21, 7, 10), "Patient 15");
        EXPECT_EQ(RowText(run.caller, 23), std::string(20, ' ') + PAUSE_TEXT);
    }
    if (players == 16) {
        TypeKeys(run, CALLER, "x");
        ASSERT_TRUE(WaitForText(run, CALLER, "Patient 16"));
        ASSERT_TRUE(WaitForPause(run));
        EXPECT_EQ(RowText(run.caller, 1), MESSAGE_144_VISIBLE);
        EXPECT_EQ(TextAt(run.caller, 3, 7, 10), "Patient 16");
        EXPECT_EQ(RowText(run.caller, 6), std::string(20, ' ') + PAUSE_TEXT);
        EXPECT_FALSE(ScreenHolds(run.caller, TITLE));
    }
    ASSERT_TRUE(EnterRoom(run, "x", INFO_CENTER));
    EXPECT_EQ(PauseCount(run) - before, players == 16 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Boards, PatientPages,
                         ::testing::Values(PageCase{"FifteenPlayers", 15}, PageCase{"SixteenPlayers", 16},
                                           PageCase{"ThreePlayers", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name list is read when the list is asked for: one emptied meanwhile shows the title block,
// the headings and one pause.
TEST(PatientList, AnEmptyNameListShowsTheHeadingsAndOnePause) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    WriteFile(dir, board.dataDirectory + "NAMELIST.DAT", "");
    const int before = PauseCount(run);
    TypeKeys(run, CALLER, "1");
    ASSERT_TRUE(WaitForText(run, CALLER, TITLE));
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(ScreenMatches(run.caller, {
                                              {5, MESSAGE_144_VISIBLE},
                                              {7, ""},
                                              {8, ""},
                                              {9, PAUSE_TEXT, 21},
                                          }));
    TypeKeys(run, CALLER, "x");
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: " + INFO_CENTER));
    EXPECT_EQ(PauseCount(run) - before, 1);
}

// Equal experience in the exchange rule's order, a name listed twice, a killed player, a player
// inside the module, a text for experience, a name without a record; each piece in its colour.
TEST(PatientList, RanksByExperienceAndShowsEachRecordAsStored) {
    PlayerSpec vex = Patient("Lady Vex", "4800", "F");
    vex.skillLevel = "5";
    vex.hostField90 = "Clw";
    vex.flags = std::string(10, ' ') + "5    abc |";
    PlayerSpec dan = Patient("Dead Dan", "700");
    dan.flags = " ^" + std::string(17, ' ') + "|";
    PlayerSpec ida = Patient("Inside Ida", "100", "f");
    ida.flags = std::string(12, ' ') + "+      |";
    Board board = PatientBoard({Patient("Twin A", "500"), vex, Patient("Old Gus", "30"),
                                Patient("Twin B", "500"), dan, ida, Patient("Weird Wes", "lots")});
    // Name list: Crusher, Twin A, Lady Vex, Old Gus, Twin B, Dead Dan, Ghost, Inside Ida, Weird Wes, Old Gus.
    board.nameList.insert(board.nameList.begin() + 6, "Nobody~Ghost");
    board.nameList.push_back("Gus Again~Old Gus");
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CALLER, "1");
    ASSERT_TRUE(WaitForPause(run));
    const std::vector<std::string> rows = {
        ShownRow("   ", "F", "Lady Vex", "5", "4800", "YES", "Clw", "abc", "5"),
        ShownRow("-> ", "", "Crusher", "3", "1200", "YES", "", "", ""),
        ShownRow("   ", "", "Dead Dan", "3", "700", "NO", "", "", ""),
        ShownRow("   ", "", "Twin B", "3", "500", "YES", "", "", ""),
        ShownRow("   ", "", "Twin A", "3", "500", "YES", "", "", ""),
        ShownRow("-> ", "f", "Inside Ida", "3", "100", "YES", "", "", ""),
        ShownRow("   ", "", "Old Gus", "3", "30", "YES", "", "", ""),
        ShownRow("   ", "", "Old Gus", "3", "30", "YES", "", "", ""),
        ShownRow("   ", "", "Weird Wes", "3", "lots", "YES", "", "", ""),
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(RowText(run.caller, 7 + static_cast<int>(i)), rows[i]) << "row " << 7 + i;
    EXPECT_EQ(RowText(run.caller, 16), "");
    EXPECT_FALSE(ScreenHolds(run.caller, "Ghost"));
    struct Colour {
        int row, column, fg;
        const char* what;
    };
    const Colour colours[] = {
        {8, 1, 12, "the caller's own row"},
        {12, 1, 4, "another row"},
        {7, 4, 14, "sex"},
        {7, 7, 14, "name"},
        {7, 27, 12, "level"},
        {7, 34, 12, "experience"},
        {7, 48, 15, "alive"},
        {9, 48, 4, "killed"},
        {7, 56, 5, "host's field"},
        {7, 63, 2, "host's marks"},
        {7, 69, 14, "a mark above 0"},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(CellAt(run.caller, c.row, c.column).fg, c.fg) << c.what;
}

// A full board: 999 names with their records in 51 pages. A 1000th line of the name list does not
// fit the list and is left out, though its player has the most experience.
TEST(PatientList, AFullBoardInFiftyOnePages) {
    std::vector<PlayerSpec> others;
    for (int i = 2; i <= 999; ++i)
        others.push_back(Patient("Patient " + std::to_string(i), std::to_string(i)));
    others.push_back(Patient("Left Out", "99999"));
    Board board = PatientBoard(others);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    const int before = PauseCount(run);
    TypeKeys(run, CALLER, "1");
    ASSERT_TRUE(WaitForText(run, CALLER, TITLE));
    for (int page = 1; page <= 51; ++page) {
        ASSERT_TRUE(WaitUntil(run, [&] { return PauseCount(run) - before == page; })) << "page " << page;
        if (page == 1) {
            EXPECT_EQ(TextAt(run.caller, 8, 7, 12), "Patient 999 ");
        }
        if (page == 51) {
            EXPECT_EQ(TextAt(run.caller, 6, 7, 10), "Patient 2 ");
        }
        TypeKeys(run, CALLER, "x");
    }
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: " + INFO_CENTER));
    EXPECT_EQ(PauseCount(run) - before, 51);
    EXPECT_EQ(CallerBytes(run).find("Left Out"), std::string::npos);
}

// The demo board's players on one page (one row for each line of its name list), the sysop's
// own row marked as inside the module.
TEST(PatientList, OnTheDemoBoard) {
    BoardDir dir;
    std::filesystem::copy(std::string(GRAVDEN_SOURCE_DIR) + "/demo", dir.path,
                          std::filesystem::copy_options::recursive);
    const std::string names = ReadFile(dir, "data/NAMELIST.DAT");
    const int players = static_cast<int>(std::count(names.begin(), names.end(), '\n'));
    ASSERT_LE(players, 15);
    Session run = StartVisit(dir, LOCAL_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CONSOLE, "1");
    ASSERT_TRUE(WaitForText(run, CONSOLE, TITLE));
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    for (int row = 7; row < 7 + players; ++row)
        EXPECT_NE(RowText(run.console, row), "") << "row " << row;
    EXPECT_EQ(RowText(run.console, 7 + players), "");
    EXPECT_TRUE(ScreenHolds(run.console, "-> "));
    TypeKeys(run, CONSOLE, "x");
    EXPECT_TRUE(WaitForText(run, CONSOLE, "Location: " + INFO_CENTER));
}

TEST(ShadeRecord, ShowsTheSpecsAndRedrawsTheRoom) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CALLER, "2");
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(ScreenMatches(run.caller, {
                                              {2, std::string(70, '-')},
                                              {3, "=-=- SHADE SPECS -=-=", 25},
                                              {5, "Name:    Grave Shade", 25},
                                              {6, "Species: Was Human, now...?", 25},
                                              {7, "Heart:   Cold", 25},
                                              {8, std::string(70, '-')},
                                              {10, PAUSE_TEXT, 21},
                                          }));
    TypeKeys(run, CALLER, "x");
    EXPECT_TRUE(WaitForText(run, CALLER, "Location: " + INFO_CENTER));
}

TEST(ShadeLogView, ShowsEveryLineAsStored) {
    Board board = DefaultBoard();
    board.shadeLog = true;
    BoardDir dir = MakeBoard(board);
    const std::string log = board.dataDirectory + "SHADELOG.DAT";
    const std::string longLine = "`0 Crusher         - `2" + std::string(70, 'w');
    WriteFile(dir, log, ReadFile(dir, log) + longLine + "\r\n");
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CALLER, "4");
    ASSERT_TRUE(WaitForPause(run));
    std::string rule;
    for (int i = 0; i < 36; ++i)
        rule += "=-";
    // The long line is wider than the screen: the terminal wraps it onto the next row.
    EXPECT_TRUE(ScreenMatches(
        run.caller, {
                        {1, rule},
                        {2, "The ShadeLog", 32},
                        {5, "Dr. Voskin      - Seek out the Grave Shade and beware, for she is EVIL.", 2},
                        {6, "Crusher         - " + std::string(61, 'w'), 2},
                        {7, std::string(9, 'w')},
                        {9, PAUSE_TEXT, 21},
                    }));
    EXPECT_EQ(CellAt(run.caller, 5, 20).fg, 9);
    TypeKeys(run, CALLER, "x");
    EXPECT_TRUE(WaitForText(run, CALLER, "Location: " + INFO_CENTER));
}

TEST(ShadeLogView, CreatesAMissingLogEmpty) {
    Board board = DefaultBoard();
    BoardDir dir = MakeBoard(board);
    const std::string log = board.dataDirectory + "SHADELOG.DAT";
    ASSERT_FALSE(FileExists(dir, log));
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CALLER, "4");
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(ScreenMatches(run.caller, {{2, PAUSE_TEXT, 21}}));
    EXPECT_TRUE(FileExists(dir, log));
    EXPECT_EQ(ReadFile(dir, log), "");
}

struct PizzaDayCase {
    const char* name;
    const char* date;  // the clock the program runs under
    char pizzaDay;     // moduleData position 8 before the order
    bool refused;
};

void PrintTo(const PizzaDayCase& c, std::ostream* out) {
    *out << c.name;
}

class PizzaDay : public ::testing::TestWithParam<PizzaDayCase> {};

// One order a day, by the last digit of the day of the month; every outcome uses up the day.
TEST_P(PizzaDay, AllowsOneOrderADay) {
    const PizzaDayCase& c = GetParam();
    Board board = DefaultBoard();
    board.players[0].moduleData = " ABCDE " + std::string(1, c.pizzaDay) + "  123 ";
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    UseFakeTime(options, std::string("@") + c.date);
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WalkToTheTerminal(run));
    ASSERT_TRUE(Command(run, "3"));
    if (c.refused) {
        ASSERT_TRUE(WaitForText(run, CALLER,
                                " You have already tried to order a pizza lately.  Sorry.  Try later.", 0));
    } else {
        ASSERT_TRUE(WaitForText(run, CALLER, " You key in a request for a ", 0));
    }
    ASSERT_TRUE(EnterRoom(run, "R", "Chamber of the Grave Shade"));
    ASSERT_TRUE(EnterRoom(run, "R", "Lobby of the Lair"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    std::string record = ReadPlayerRecords(dir, board).at(0);
    char today = c.date[9];  // the day's last digit in "2026-12-DD ..."
    EXPECT_EQ(RecordField(record, 118, 1), std::string(1, c.refused ? c.pizzaDay : today));
}

INSTANTIATE_TEST_SUITE_P(Days, PizzaDay,
                         ::testing::Values(PizzaDayCase{"FirstOrder", "2026-12-09 10:00:00", ' ', false},
                                           PizzaDayCase{"SameDay", "2026-12-09 10:00:00", '9', true},
                                           PizzaDayCase{"TheThirdBlocksTheThirteenth", "2026-12-13 10:00:00",
                                                        '3', true},
                                           PizzaDayCase{"AnotherDigit", "2026-12-14 10:00:00", '3', false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
