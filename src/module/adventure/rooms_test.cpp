/*
 * Drives the room screens and the command prompt with keys typed ahead, then checks the result
 * code, the text sent, the caller's record and the module's door and day marks. RoomDisplay has to
 * run before RoomCommand, since it fills adventure.roomKeys, from which the prompt prints its
 * choices and Enter takes its default; tests that skip it set the keys by hand. The code under
 * test works on shared globals (visit, hostdata, terminal, adventure), so the cases build a new
 * bench before they set their values. The last tests read the console's rows instead of the sent
 * text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "module/adventure/den_test_bench.h"
#include "module/adventure/hallway_picture.h"
#include "module/adventure/module_data.h"
#include "module/adventure/room_command.h"
#include "module/adventure/room_display.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/message_file.h"
#include "platform/files.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives a digit sure to differ from today's mark by taking the next one and wrapping at ten: '3'
// becomes '4' and '9' becomes '0'.
char OtherDay() {
    return static_cast<char>('0' + (DayMark() - '0' + 1) % 10);
}

// A bench with the status screen's messages and the level tables the prompt and the bonus read.
struct RoomBench : DenTestBench {
    RoomBench() {
        std::string messages;
        // Messages are fixed records of 80 bytes, 78 columns and CR LF, so the blank ones must be
        // written too to keep number 131 in its place. Its heading is the text by which a test
        // recognises the status screen.
        for (int n = 1; n <= 147; ++n)
            messages += FixWidth(n == 131 ? "STATUS HEADING" : "", 78) + "\r\n";
        WriteWholeFile(visit.DataPath + "Modulex.dat", messages);
        OpenMessageFile(visit.DataPath);
        // Level n allows 10 * n hits, 30 at level 3 and 120 at level 12; the hits expected in the
        // prompt test come from these entries.
        for (int level = 1; level <= 12; ++level)
            hostdata.tables.levelMaxHits[level] = 10 * level;
        visit.minutesLeft = 30;
        visit.secondsLeft = 0;
    }
    // Runs before the base bench's destructor, so the message file is closed before the base is
    // taken down.
    ~RoomBench() { CloseMessageFile(); }

    // The room as the main loop shows it, then one command with the keys typed.
    int Command(int room, const std::string& keys) {
        // The display sets the room's keys, and its text is thrown away so that the caller's next
        // TakeOutput holds just what the command sent. The keys are queued before RoomCommand
        // because it reads them during the call.
        RoomDisplay(room);
        TakeOutput();
        Type(keys);
        return RoomCommand(room);
    }
};

// Builds the expected prompt with the last key in a colour of its own, as it is the default: "SE*"
// is split into "SE" and '*'. The key set must hold at least one character, since both size() - 1
// and back() depend on it.
std::string Prompt(const std::string& time, const std::string& hits, const std::string& keys) {
    return Sent(CrLf + "`% T`7i`8me `%R`7e`8maining: `%" + time + ", `%H`7i`8ts: `%" + hits + CrLf +
                "`% Y`7o`8ur `%C`7o`8mmand? `7" + "`4[`@" + keys.substr(0, keys.size() - 1) + "`$" +
                keys.back() + "`4]: `$");
}

TEST(RoomCommand, PromptsWithTimeHitsAndTheRoomsKeys) {
    struct Case {
        long minutes;
        long seconds;
        std::string skillLevel;
        std::string time;
        std::string hits;
    };
    // Seconds are padded to two digits, so 7 and 5 give "7:05". The time is cut at nine
    // characters: "1234567:08" loses its last digit and shows as "1234567:0".
    const Case cases[] = {
        {7, 5, "3", "7:05", "45`8 of `%30"},    {0, 0, "3", "0:00", "45`8 of `%30"},
        {12, 30, "1", "12:30", "45`8 of `%10"}, {1234567, 8, "12", "1234567:0", "45`8 of `%120"},
        {5, 59, "15", "5:59", "45`8 of `%120"},  // above the table: the last level's entry
    };
    for (const Case& c : cases) {
        RoomBench bench;
        visit.minutesLeft = c.minutes;
        visit.secondsLeft = c.seconds;
        hostdata.callerRecord.skillLevel = c.skillLevel;
        // RoomDisplay is not called here, so the key set the prompt prints is set by hand.
        adventure.roomKeys = "SE*";
        DenTestBench::Type("?");
        EXPECT_EQ(RoomCommand(ROOM_LOBBY), ROOM_REDRAW);
        EXPECT_EQ(bench.TakeOutput(), Prompt(c.time, c.hits, "SE*") + "?" + CrLf) << c.time;
        EXPECT_EQ(terminal.chatState, CHAT_OFF);
    }
}

TEST(RoomCommand, LetsTheSysopBreakInOnlyAtThePrompt) {
    RoomBench bench;
    adventure.roomKeys = "LOTR";
    // No room key follows the second 0x14, yet the command ends in a redraw and chat is off again
    // on return. The 'h' also ends the hex escape; a text starting with a hex digit would be read
    // as part of it.
    DenTestBench::Type("\x14hi\x14");
    EXPECT_EQ(RoomCommand(ROOM_CHAMBER), ROOM_REDRAW);
    EXPECT_THAT(bench.TakeOutput(), HasSubstr("has broken in to"));
    EXPECT_EQ(terminal.chatState, CHAT_OFF);
}

// One row of the dispatch table. The defaults, a male caller and both doors shut, let most rows
// stop after the shown text; a row that opens a door must spell out the sex before it.
struct DispatchCase {
    int room;
    std::string keys;
    int result;
    std::string shown;  // in the module's markup, "" for nothing to check
    std::string sex = "M";
    bool statueOpen = false;
    bool panelDoorOpen = false;
};

const std::string HEAVY = CrLf + "`0 The door is heavy and solid and will not budge at all!" + CrLf;
const std::string CLOSED =
    CrLf + "`@ The door is closed tight.  Better try pushing some panels if you can." + CrLf;
const std::string SCREAM = CrLf + "`% AAA`7Arrrgg`8ggghhhh!!!!!" + CrLf;

// Enter has to act as the last key of the room's set, so it is listed beside that key: "*" and
// Enter both leave from the lobby. A letter that belongs to another room gives ROOM_NO_MATCH, and
// a shut door gives ROOM_STAY with its refusal, where the open door leads on. In the lair "t" is
// tried on a man and "g" on a woman, the choice that the other sex is offered.
std::vector<DispatchCase> DispatchCases() {
    return {
        {ROOM_LOBBY, "*", ROOM_LEAVE, ""},
        {ROOM_LOBBY, "\r", ROOM_LEAVE, ""},
        {ROOM_LOBBY, "e", ROOM_CHAMBER, ""},
        {ROOM_LOBBY, "s", ROOM_STAY, SCREAM},
        {ROOM_LOBBY, "r", ROOM_NO_MATCH, ""},
        {ROOM_LOBBY, "?", ROOM_REDRAW, ""},
        {ROOM_CHAMBER, "r", ROOM_LOBBY, ""},
        {ROOM_CHAMBER, "\r", ROOM_LOBBY, ""},
        {ROOM_CHAMBER, "o", ROOM_INFO, ""},
        {ROOM_CHAMBER, "t", ROOM_STAY, HEAVY},
        {ROOM_CHAMBER, "T", ROOM_HALLWAY, "", "M", true},
        {ROOM_CHAMBER, "l", ROOM_STAY, "`5 A vibrance in the statue", "M", true},
        {ROOM_CHAMBER, "e", ROOM_NO_MATCH, ""},
        {ROOM_INFO, "r", ROOM_CHAMBER, ""},
        {ROOM_INFO, "\r", ROOM_CHAMBER, ""},
        {ROOM_INFO, "5", ROOM_NO_MATCH, ""},
        {ROOM_INFO, "?", ROOM_REDRAW, ""},
        {ROOM_HALLWAY, "r", ROOM_CHAMBER, ""},
        {ROOM_HALLWAY, "\r", ROOM_CHAMBER, ""},
        {ROOM_HALLWAY, "o", ROOM_STAY, CLOSED},
        {ROOM_HALLWAY, "O", ROOM_LAIR, "", "M", false, true},
        {ROOM_HALLWAY, "t", ROOM_NO_MATCH, ""},
        {ROOM_HALLWAY, "?", ROOM_REDRAW, ""},
        {ROOM_LAIR, "\r", ROOM_NO_MATCH, "", "M", true, true},
        {ROOM_LAIR, "t", ROOM_NO_MATCH, "", "M", true, true},
        {ROOM_LAIR, "g", ROOM_NO_MATCH, "", "F", true, true},
    };
}

TEST(RoomCommand, DispatchesEachRoomsKeys) {
    for (const DispatchCase& c : DispatchCases()) {
        RoomBench bench;
        hostdata.callerRecord.sex = c.sex;
        // Both puzzles carry today's mark as their try day before the command runs.
        SetModuleChar(JEWEL_TRY_DAY, DayMark());
        SetModuleChar(PANEL_TRY_DAY, DayMark());
        // Any mark but a blank means open, so the two doors get different marks; one written in
        // the other's place would fail the checks below.
        SetModuleChar(STATUE_OPEN, c.statueOpen ? '*' : ' ');
        SetModuleChar(PANEL_DOOR_OPEN, c.panelDoorOpen ? '(' : ' ');
        // Enter is spelled out because a bare carriage return would garble the failure message.
        std::string what =
            "room " + std::to_string(c.room) + " key " + (c.keys == "\r" ? std::string("Enter") : c.keys);
        EXPECT_EQ(bench.Command(c.room, c.keys), c.result) << what;
        std::string shown = bench.TakeOutput();
        if (!c.shown.empty()) {
            EXPECT_THAT(shown, HasSubstr(Sent(c.shown))) << what;
        }
        // The lair's rows start with both doors open and must end with both marks blank, even
        // though their result is ROOM_NO_MATCH. In the other rooms a command leaves the marks as
        // they were.
        bool lairCommand = c.room == ROOM_LAIR;
        EXPECT_EQ(ModuleChar(STATUE_OPEN), c.statueOpen && !lairCommand ? '*' : ' ') << what;
        EXPECT_EQ(ModuleChar(PANEL_DOOR_OPEN), c.panelDoorOpen && !lairCommand ? '(' : ' ') << what;
    }
}

// Status and redraw are the exception to the lair shutting its doors: after either one both marks
// must survive there too. The loop relies on the room numbers running from 1 to 5 without a gap.
TEST(RoomCommand, StatusAndRedrawWorkInEveryRoomAndKeepTheLairsDoors) {
    for (int room = ROOM_LOBBY; room <= ROOM_HALLWAY; ++room) {
        for (std::string key : {"v", "V", "?"}) {
            RoomBench bench;
            SetModuleChar(STATUE_OPEN, '*');
            SetModuleChar(PANEL_DOOR_OPEN, '(');
            // The extra x is there for a wait for a key after the status screen.
            EXPECT_EQ(bench.Command(room, key + "x"), ROOM_REDRAW) << room << key;
            std::string shown = bench.TakeOutput();
            bool status = key != "?";
            EXPECT_EQ(shown.find("STATUS HEADING") != std::string::npos, status) << room << key;
            EXPECT_EQ(ModuleChar(STATUE_OPEN), '*') << room << key;
            EXPECT_EQ(ModuleChar(PANEL_DOOR_OPEN), '(') << room << key;
        }
    }
}

// Commands in the lobby, one after another, in one run of the program.
struct ScreamCase {
    const char* what;
    // The number of screams needed, as text like the other fields of the record.
    std::string closetFights;
    char screamDay;  // 0: today's mark
    // "S" screams and "E" enters the chamber; the loop below treats whatever is not "S" as an
    // entry.
    std::vector<std::string> commands;
    std::vector<int> bonuses;  // experience points each "E" gives, in order
};

// The scream count must equal the closet fights on entering, not merely reach them: three screams
// for two fights give nothing. Entering too early does not reset the count, so with three fights
// S, S, E, S, E pays on the second entry. A single fight pays nothing even when one scream matches
// it.
TEST(RoomCommand, ScreamingAsOftenAsTheClosetFightsGivesTheBonusOnceADay) {
    const ScreamCase cases[] = {
        {"three fights", "3", '-', {"S", "S", "S", "E", "S", "E"}, {45, 0}},
        {"one fight", "1", '-', {"S", "E", "S", "E"}, {0, 0}},
        {"too few screams", "3", '-', {"S", "S", "E", "S", "E"}, {0, 45}},
        {"too many screams", "2", '-', {"S", "S", "S", "E"}, {0}},
        {"already today", "2", 0, {"S", "S", "E"}, {0}},
    };
    for (const ScreamCase& c : cases) {
        RoomBench bench;
        PlayerRecord& caller = hostdata.callerRecord;
        caller.closetFights = c.closetFights;
        // 0 stands for today, and the '-' of the other rows is never stored: it just selects a
        // mark of another day.
        SetModuleChar(SCREAM_DAY, c.screamDay == 0 ? DayMark() : OtherDay());
        long long experience = 1200;
        size_t entered = 0;
        for (const std::string& command : c.commands) {
            int expected = command == "S" ? ROOM_STAY : ROOM_CHAMBER;
            // Takes the next expected bonus on an entry, so bonuses needs one number for each "E"
            // in commands.
            int bonus = command == "E" ? c.bonuses[entered++] : 0;
            // A paid bonus ends in a pause prompt, and the x answers it. Without a bonus no x is
            // typed, as it would be left over as the next command.
            EXPECT_EQ(bench.Command(ROOM_LOBBY, command + (bonus > 0 ? "x" : "")), expected) << c.what;
            std::string shown = bench.TakeOutput();
            std::string bonusText =
                Sent(" `$ ----- That screaming psyched you up and prepared you! -----" + CrLf + CrLf);
            if (bonus > 0) {
                EXPECT_THAT(shown,
                            HasSubstr(Sent(CrLf +
                                           " `$ ----- That screaming psyched you up and prepared you! "
                                           "-----" +
                                           CrLf + CrLf + " `6        You get`$ " + std::to_string(bonus) +
                                           "`6 experience points." + CrLf + CrLf + CrLf) +
                                      PausePrompt()))
                    << c.what;
                // The mark written here is what the "already today" row starts with, and it rules
                // out a second bonus on the same day.
                EXPECT_EQ(ModuleChar(SCREAM_DAY), DayMark()) << c.what;
            } else {
                EXPECT_THAT(shown, Not(HasSubstr(bonusText))) << c.what;
            }
            experience += bonus;
            // Compared after screams as well, so points given at the wrong moment are caught.
            EXPECT_EQ(caller.experience, std::to_string(experience)) << c.what;
        }
    }
}

// Rounding goes down, not toward zero: 25 gives 37.5 and adds 37, while -3 gives -4.5 and takes 5
// away, 1200 to 1195. With LLONG_MAX / 3 * 2 the half again still fits a long long, but adding
// 1200 would overflow. The lowest result is "-9999999" because the sign takes one of the eight
// places.
TEST(RoomCommand, TheBonusIsHalfAgainTheLevelsExperienceRoundedDown) {
    struct Case {
        std::string skillLevel;
        long long levelExperience;  // at that level, or at 12 above the table
        std::string experienceBefore;
        std::string experienceAfter;
    };
    // A sum too wide for the record's eight digits stays the largest it can hold rather than
    // being cut to its leading digits when written.
    // Hostile tables: one and a half times the entry is more than any whole number holds.
    for (const Case& c :
         {Case{"3", 25, "1200", "1237"}, Case{"15", 1000, "1200", "2700"}, Case{"1", 0, "1200", "1200"},
          Case{"3", 100, "99999990", "99999999"}, Case{"3", -3, "1200", "1195"},
          Case{"3", LLONG_MAX, "1200", "99999999"}, Case{"3", LLONG_MAX / 3 * 2, "1200", "99999999"},
          Case{"3", -LLONG_MAX, "1200", "-9999999"}}) {
        RoomBench bench;
        hostdata.callerRecord.skillLevel = c.skillLevel;
        hostdata.callerRecord.experience = c.experienceBefore;
        // Two fights and two screams, because one of each would not pay.
        hostdata.callerRecord.closetFights = "2";
        // Level 15 is held to the last entry, 12, so its 1000 adds 1500 and 1200 becomes 2700.
        hostdata.tables.levelExperience[std::min(12, std::stoi(c.skillLevel))] = c.levelExperience;
        bench.Command(ROOM_LOBBY, "S");
        bench.Command(ROOM_LOBBY, "S");
        EXPECT_EQ(bench.Command(ROOM_LOBBY, "Ex"), ROOM_CHAMBER);
        EXPECT_EQ(hostdata.callerRecord.experience, c.experienceAfter) << c.skillLevel;
    }
}

TEST(RoomDisplay, SetsEachRoomsKeys) {
    struct Case {
        int room;
        std::string sex;
        std::string keys;
    };
    // The lair offers G to "M" alone; "F" and an unknown "X" both get T. The order matters as
    // well, since the last character is what Enter stands for.
    const Case cases[] = {{ROOM_LOBBY, "M", "SE*"},  {ROOM_CHAMBER, "F", "LOTR"}, {ROOM_INFO, "M", "123R"},
                          {ROOM_LAIR, "M", "KG>"},   {ROOM_LAIR, "F", "KT>"},     {ROOM_LAIR, "X", "KT>"},
                          {ROOM_HALLWAY, "M", "POR"}};
    for (const Case& c : cases) {
        RoomBench bench;
        hostdata.callerRecord.sex = c.sex;
        RoomDisplay(c.room);
        EXPECT_EQ(adventure.roomKeys, c.keys) << c.room << c.sex;
    }
}

// Joins the console rows from first to last, both included and counted from 1. Trailing blanks are
// dropped, so an empty row is a bare line end, and the text is turned into UTF-8 to compare with
// the literals here.
std::string Rows(int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row)
        text += TrimRight(Utf8FromCp437(ConsoleRowText(row))) + "\n";
    return text;
}

TEST(RoomDisplay, ShowsTheStatueAndTheLairsChoiceBySex) {
    const std::string rule = std::string(75, '-') + "\n";
    struct Case {
        std::string sex;
        std::string chamberStatue;  // rows 8 on, up to the rule
        std::string lairChoice;
    };
    // Sex "X" matches neither description, so no statue text is shown and the rule follows at
    // once.
    const Case cases[] = {
        {"M",
         " In the center of the room is a well-crafted statue, depicting the most\n"
         " beautiful woman you have ever seen.  It, too, is covered in spider webs.\n",
         "  (K)ill the Heartless Wench     (G)ive her a kiss instead\n"},
        {"F",
         " A statue of a beautiful woman is in the center of the chamber, and it\n"
         " too is covered by spider webs.  You resist the urge to destroy it, for\n"
         " it rivals even your own beauty!\n",
         "  (K)ill the Heartless Wench     (T)alk to her instead\n"},
        {"X", "", "  (K)ill the Heartless Wench     (T)alk to her instead\n"},
    };
    for (const Case& c : cases) {
        RoomBench bench;
        hostdata.callerRecord.sex = c.sex;
        // Row numbers hold only from a cleared screen, so the console is reset before both rooms.
        ConsoleReset();
        RoomDisplay(ROOM_CHAMBER);
        // The statue text differs in height, and its line ends tell where the rule must be: row 10
        // for "M", row 11 for "F" and row 8 for "X".
        int statueRows = static_cast<int>(std::count(c.chamberStatue.begin(), c.chamberStatue.end(), '\n'));
        EXPECT_EQ(Rows(8, 8 + statueRows), c.chamberStatue + rule) << c.sex;
        ConsoleReset();
        RoomDisplay(ROOM_LAIR);
        EXPECT_EQ(Rows(1, 11),
                  "Grave Shade's Den 1.2b -- Location: The Lair\n" + rule +
                      " You are inside the Lair of the Grave Shade.  You can see her. She is\n"
                      " silhouetted against a tall, thick fiberglass window.  As you suspected,\n"
                      " she is the same woman that was depicted in the statue.  Even her lovely\n"
                      " curves are the same.  Her face is shadowed, but you realize that it is\n"
                      " time to take action.\n" +
                      rule + c.lairChoice + "  (?)Re-Draw The Room\n" + rule)
            << c.sex;
    }
}

TEST(RoomDisplay, PutsTheHallwaysTextBesideItsPicture) {
    RoomBench bench;
    ConsoleReset();
    RoomDisplay(ROOM_HALLWAY);
    const std::string rule = std::string(75, '-');
    EXPECT_EQ(Rows(1, 3),
              "Grave Shade's Den 1.2b -- Location: A Dark and Sinister Hallway\n" + rule + "\n\n");
    // The console row holds one CP437 byte per column, so the first 12 bytes are the picture's 12
    // columns. The expected text is converted instead, as its line-drawing characters take several
    // bytes in UTF-8.
    EXPECT_EQ(ConsoleRowText(4).substr(0, 12), Cp437("  ┌─┬░░┬─┐  "));
    EXPECT_EQ(TrimRight(Utf8FromCp437(ConsoleRowText(5))),
              "  │¡├┬┬┤¡│1:        The door on the right opens into a long and dark");
    // The text beside the picture starts at offset 20. The cut is made before any conversion,
    // while bytes and columns still agree.
    EXPECT_EQ(TrimRight(ConsoleRowText(12).substr(20)), "to opening the door at the end of the hall.");
    EXPECT_EQ(Rows(17, 20), rule +
                                "\n  (R)eturn to the Chamber        (P)ush some Panels\n"
                                "  (O)pen the Door Ahead          (?)Re-Draw The Room\n" +
                                rule + "\n");
}

}  // namespace
