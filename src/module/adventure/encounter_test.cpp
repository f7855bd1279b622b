/*
 * Runs LairCommand as the den does and checks what it leaves behind: the room it returns or the
 * VisitEnd it throws, the caller's record, the door marks, the text sent, the news and the
 * ShadeLog. Each case builds its own DenTestBench, which resets the shared state, so the case's
 * settings must come after it. Keys are queued before the call, because LairCommand reads them
 * before it returns.
 */
#include "module/adventure/encounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "module/adventure/den_test_bench.h"
#include "module/adventure/module_data.h"
#include "module/adventure/shadelog.h"
#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/news.h"
#include "platform/files.h"

namespace {

using ::testing::HasSubstr;

// The bench's module data is all blanks, which is also how a closed door reads, so without this
// step the door checks would pass even if nothing closed them.
void OpenBothDoors() {
    SetModuleChar(STATUE_OPEN, '*');
    SetModuleChar(PANEL_DOOR_OPEN, '(');
}

// A log that was never created reads as empty text, so an expected "" covers the cases where
// nothing is written.
std::string ShadeLogText() {
    return FileExists(ShadeLogPath()) ? ReadWholeFile(ShadeLogPath()) : "";
}

// How a case must end: ROOM_NO_MATCH returned, ROOM_CHAMBER returned, or VisitEnd thrown.
enum Outcome { NO_MATCH, KILL, DEATH };

TEST(LairCommand, EveryKeyClosesBothDoorsAndOnlyTheCallersChoiceActs) {
    struct Case {
        std::string sex;
        std::string key;
        Outcome outcome;
    };
    // Each sex meets both deadly keys, and only its own one kills; "X" and the empty sex have
    // none, yet "X" can still make the kill.
    const Case cases[] = {
        {"M", "G", DEATH},    {"M", "T", NO_MATCH}, {"M", "K", KILL},     {"F", "T", DEATH},
        {"F", "G", NO_MATCH}, {"F", "K", KILL},     {"X", "T", NO_MATCH}, {"X", "G", NO_MATCH},
        {"", "T", NO_MATCH},  {"X", "K", KILL},     {"M", ">", NO_MATCH}, {"F", "Q", NO_MATCH},
    };
    for (const Case& c : cases) {
        DenTestBench bench;
        hostdata.callerRecord.sex = c.sex;
        OpenBothDoors();
        // In a no-match case nothing reads the "x"; the bench's destructor resets the keyboard, so
        // it can't reach the next case.
        DenTestBench::Type(c.outcome == KILL ? "N" : "x");  // the ShadeLog question, or the pause
        std::string what = "sex '" + c.sex + "', key " + c.key;
        if (c.outcome == DEATH) {
            EXPECT_THROW(LairCommand(c.key), VisitEnd) << what;
            // The killed mark is checked after the throw, which shows that the record was changed
            // before the visit ended.
            EXPECT_EQ(CharAt(hostdata.callerRecord.flags, 2), '^') << what;
        } else {
            EXPECT_EQ(LairCommand(c.key), c.outcome == KILL ? ROOM_CHAMBER : ROOM_NO_MATCH) << what;
            EXPECT_EQ(CharAt(hostdata.callerRecord.flags, 2), ' ') << what;
        }
        // Checked for every outcome, since the doors close before the key is looked at, even for a
        // key that does nothing.
        EXPECT_EQ(ModuleChar(STATUE_OPEN), ' ') << what;
        EXPECT_EQ(ModuleChar(PANEL_DOOR_OPEN), ' ') << what;
    }
}

TEST(LairCommand, TheDeathIsInTheNewsAndMarksTheRecord) {
    DenTestBench bench;
    hostdata.callerRecord.sex = "F";
    DenTestBench::Type("x");
    EXPECT_THROW(LairCommand("T"), VisitEnd);
    std::string shown = bench.TakeOutput();
    // One unbroken piece of text, from the announcement to the pause prompt, so it also fixes the
    // order of the lines and that nothing is sent between them.
    EXPECT_THAT(
        shown,
        HasSubstr(
            Sent(CrLf + "`2 You try to start some girl-talk with Grave Shade, hoping she is reasonable." +
                 CrLf + "`2 Grave Shade turns around and you scream in terror!  You decide you should" +
                 CrLf + "`2 have killed her when you had the chance!  But it is too late.  You are" + CrLf +
                 "`2 struck by her poisonous venom.  It acts quickly, and you fall to the floor." + CrLf +
                 CrLf) +
            PausePrompt()));
    // The bench's directory is new, so the whole file is this one item followed by its separator
    // line.
    EXPECT_EQ(
        ReadWholeFile(visit.NewsFile),
        "`$Crusher `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.\r\n" + NEWS_SEPARATOR + "\r\n");
    EXPECT_EQ(hostdata.callerRecord.flags, " ^" + std::string(17, ' ') + "|");
    EXPECT_EQ(hostdata.callerRecord.hitPoints, "0");
}

TEST(LairCommand, TheKissAnnouncesItself) {
    DenTestBench bench;
    // The bench's caller is already "M", so "G" needs no further setup; the key is for the pause
    // before the visit ends.
    DenTestBench::Type("x");
    EXPECT_THROW(LairCommand("G"), VisitEnd);
    EXPECT_THAT(
        bench.TakeOutput(),
        HasSubstr(Sent(CrLf + "`2 You move closer to Grave Shade, thinking only of her beautiful statue." +
                       CrLf + "`2 Grave Shade turns around")));
}

TEST(LairCommand, TheKillShowsTheWeaponOfTheEncountersOwnIndex) {
    struct Case {
        std::string code;
        int entry;
    };
    // The bench names its weapons "weapon 0" to "weapon 12", so the text shown gives away which
    // entry was read.
    const Case cases[] = {{"A", 1}, {"L", 12}, {"C", 3}, {"0", 0}, {"", 0}, {"M", 0}, {"a", 0}};
    for (const Case& c : cases) {
        DenTestBench bench;
        hostdata.callerRecord.weaponCode = c.code;
        DenTestBench::Type("N");
        EXPECT_EQ(LairCommand("K"), ROOM_CHAMBER);
        std::string expected = "`2 You ponder on the rumors of her evil deeds as you use your weapon " +
                               std::to_string(c.entry) + CrLf +
                               "`2 to destroy her.  As she crumbles to the floor, her form vanishes like a" +
                               CrLf +
                               "`2 shadow.  A blast of spiraling, colorful rays of light fill the room and" +
                               CrLf + "`2 converge on you.  You feel richer, and more experienced now." +
                               CrLf + CrLf + "`@ Do you wish to add Wisdom to the ShadeLog? `4(Y/N): ";
        EXPECT_THAT(bench.TakeOutput(), HasSubstr(Sent(expected))) << "code '" << c.code << "'";
    }
}

TEST(LairCommand, TheKillPaysEightTimesTheLevelsAmounts) {
    struct Case {
        std::string level;
        int entry;                    // the table entry that level reads
        long long bucks, experience;  // the level's table entries
        std::string bucksAfter, experienceAfter;
    };
    // The caller starts with 500 bucks and 1200 experience. Hostile tables: eight times the entry
    // is more than any whole number holds, yet the reward stays the field's largest (or smallest).
    const Case cases[] = {
        {"3", 3, 400, 250, "3700", "3200"},
        {"15", 12, 1000000, 2000000, "8000500", "16001200"},  // above 12: the level-12 entry
        {"3", 3, LLONG_MAX, LLONG_MAX, "99999999", "99999999"},
        {"3", 3, LLONG_MAX / 4, LLONG_MAX / 8 + 1, "99999999", "99999999"},
        {"3", 3, -LLONG_MAX, LLONG_MIN / 8 - 1, "-9999999", "-9999999"},
        {"99999999999999999999", 12, LLONG_MAX, 1, "99999999", "1208"},
        {"-99999999999999999999", 1, 0, LLONG_MAX, "500", "99999999"},
    };
    for (const Case& c : cases) {
        DenTestBench bench;
        // Only the entry this level should read is replaced; the others keep the bench's small
        // amounts, so reading a wrong one changes the sums. Level 15 must read entry 12: 500 + 8 x
        // 1000000 = 8000500 bucks.
        hostdata.tables.levelBucks[c.entry] = c.bucks;
        hostdata.tables.levelExperience[c.entry] = c.experience;
        // The twenty-digit levels don't fit a long long, yet must still end at entry 12 or, when
        // negative, entry 1. The smallest amount has seven digits because the minus sign takes one
        // of the field's eight places.
        hostdata.callerRecord.skillLevel = c.level;
        DenTestBench::Type("n");
        EXPECT_EQ(LairCommand("k"), ROOM_CHAMBER);
        EXPECT_EQ(hostdata.callerRecord.bucksOnHand, c.bucksAfter) << c.level;
        EXPECT_EQ(hostdata.callerRecord.experience, c.experienceAfter) << c.level;
        EXPECT_EQ(ShadeLogText(), "") << c.level;
    }
}

TEST(LairCommand, TheShadeLogTakesWordsOfTwoCharactersOrMore) {
    struct Case {
        std::string name;
        std::string typed;  // keys after the question, Enter included
        std::string written;
    };
    // Enter alone at the question counts as yes, as the "Beware her" case shows. The log pads or
    // cuts the name to 15 characters, and of the 60 letters typed the input takes 55.
    const Case cases[] = {
        {"Crusher", "N", ""},
        {"Crusher", "Y\r", ""},
        {"Crusher", "Yx\r", ""},
        {"Crusher", "Yx   \r", ""},
        {"Crusher", "Yab\r", "`0 Crusher         - `2ab\r\n"},
        {"Crusher", "\rBeware her   \r", "`0 Crusher         - `2Beware her\r\n"},
        {"Abcdefghijklmnopqrst", "yHello\r", "`0 Abcdefghijklmno - `2Hello\r\n"},
        {"Crusher", "Y" + std::string(60, 'w') + "\r",
         "`0 Crusher         - `2" + std::string(55, 'w') + "\r\n"},
    };
    for (const Case& c : cases) {
        DenTestBench bench;
        hostdata.callerRecord.name = c.name;
        DenTestBench::Type(c.typed);
        EXPECT_EQ(LairCommand("K"), ROOM_CHAMBER) << c.typed;
        EXPECT_EQ(ShadeLogText(), c.written) << c.typed;
        // The prompt is expected even where nothing is written: words that are too short are
        // dropped only after they have been typed.
        if (c.typed != "N") {
            EXPECT_THAT(bench.TakeOutput(), HasSubstr(Sent(CrLf + "`@ What Will you say? "))) << c.typed;
        }
    }
}

}  // namespace
