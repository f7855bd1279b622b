/*
 * Checks the pizza delivery and the record on Grave Shade through what they send to the caller and
 * what they change in the record, the module data and the news. Chance is replaced by a list of
 * draws that PizzaDelivery uses up in order, so a case can steer it to a chosen outcome. The
 * script and any keys must be set after the DenTestBench is built, because its constructor clears
 * both. Amounts for the level go into table entry 3, the level of the bench's caller.
 */
#include "module/adventure/info_terminal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "module/adventure/den_test_bench.h"
#include "module/adventure/module_data.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/news.h"
#include "platform/files.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A day mark that is not today's.
char OtherDay() {
    // The next digit, with 9 wrapping to 0: '3' gives '4' and '9' gives '0'. So the result is a
    // valid mark but differs from today's.
    return static_cast<char>('0' + (DayMark() - '0' + 1) % 10);
}

// One scripted order: the draws and the closet fights it starts with, then the texts, fields and
// news it must leave.
struct PizzaCase {
    const char* outcome;
    std::vector<double> draws;  // size, toppings, delivery, kind, amount
    std::string closetFights;
    std::vector<std::string> shown;  // in the module's markup
    std::string fightsAfter;
    std::string experienceAfter;
    std::string news;
};

// A draw from 0 up to 1 is spread over the choices: 0.9 of three is the third, "small", and 0.4 of
// three the second, "canadian bacon". At the fourth draw 0.2 or 0.3 gives 1 and someone comes,
// while 0.4 gives 2 and nobody does. At the fifth, 0.4 of two means free and 0.5 late. When nobody
// comes the last two draws are not made, so that case lists four.
std::vector<PizzaCase> PizzaCases() {
    const std::string separator = NEWS_SEPARATOR + "\r\n";
    return {
        {"nobody comes",
         {0.9, 0.4, 0.7, 0.4},
         "10",
         {CrLf + "`7 Y`8ou key in a request for a small pizza with canadian bacon and bell peppers." + CrLf,
          "`7 F`8or an hour you wait... and wait.  `7N`8obody brings you a pizza." + CrLf},
         "10",
         "1200",
         ""},
        {"free pizza, 4 fights",
         {0.0, 0.0, 0.0, 0.2, 0.4, 0.99},
         "10",
         {CrLf + "`7 Y`8ou key in a request for a large pizza with hamburger and mushrooms." + CrLf,
          "`7 S`8omeone you don't recognize shows up with your pizza.  `7Y`8ou tell him that" + CrLf +
              " it was 10 minutes late, so he gives it to you for free.  `7Y`8ou're happy, and" + CrLf +
              " can (possibly) battle`7 4`8 more shadows now!" + CrLf},
         "14",
         "1200",
         ""},
        {"free pizza, 2 fights, past what the field holds",
         {0.5, 0.5, 0.5, 0.0, 0.0, 0.0},
         "98",
         {"medium pizza with canadian bacon and extra cheese.", "battle`7 2`8 more shadows now!"},
         "99",
         "1200",
         ""},
        {"late pizza, 10 minutes at 150",
         {0.9, 0.9, 0.5, 0.3, 0.5, 0.95},
         "10",
         {CrLf + "`7 Y`8ou key in a request for a small pizza with pepperoni and extra cheese." + CrLf,
          "`7 E`8ventually, `7Spartacus `8arrives with your pizza.  he was`7 10`8 minutes" + CrLf +
              "`8 late, so you thrash him severely and get`9 10 `7x`9 150`8 experience. `4 1500 total." +
              CrLf},
         "10",
         "2700",
         "`@Spartacus delivered a `$small pizza with pepperoni and extra cheese`@ to\r\n"
         "`#Crusher`@ in Grave Shade's Den today.  Crusher thrashed\r\n"
         "`@him severely for every minute that the pizza was late!\r\n" +
             separator},
    };
}

TEST(PizzaDelivery, LandsOnEachOutcomeAndUsesUpTheDay) {
    for (const PizzaCase& c : PizzaCases()) {
        DenTestBench bench;
        // Replaces the bench's 30, so that ten minutes late earn 1500 and 1200 experience become
        // 2700.
        hostdata.tables.levelExperience[3] = 150;
        hostdata.callerRecord.closetFights = c.closetFights;
        // A mark left from another day must not block the order, and must be overwritten by
        // today's.
        SetModuleChar(PIZZA_DAY, OtherDay());
        RandomScriptForTest(c.draws);
        EXPECT_EQ(PizzaDelivery(), ROOM_STAY) << c.outcome;
        std::string shown = bench.TakeOutput();
        for (const std::string& text : c.shown)
            EXPECT_THAT(shown, HasSubstr(Sent(text))) << c.outcome;
        EXPECT_EQ(ModuleChar(PIZZA_DAY), DayMark()) << c.outcome;
        EXPECT_EQ(hostdata.callerRecord.closetFights, c.fightsAfter) << c.outcome;
        EXPECT_EQ(hostdata.callerRecord.experience, c.experienceAfter) << c.outcome;
        // Only a late pizza writes news; after the other outcomes there is no file, which counts
        // as empty.
        std::string news = FileExists(visit.NewsFile) ? ReadWholeFile(visit.NewsFile) : "";
        EXPECT_EQ(news, c.news) << c.outcome;
    }
}

// Ten minutes late at a hostile level: the product is more than any whole number holds; the total
// shown stays at the end of the range and the experience at the field's end.
TEST(PizzaDelivery, ALatePizzaAtAHostileLevelStaysWithinTheField) {
    struct Case {
        long long perMinute;
        std::string total;
        std::string experienceAfter;
    };
    // LLONG_MAX / 10 + 1 is the smallest amount whose tenfold no longer fits a long long. The
    // expected totals begin with a blank or a minus, as SignedNumber writes them.
    const Case cases[] = {
        {LLONG_MAX, " 9223372036854775807", "99999999"},
        {LLONG_MAX / 10 + 1, " 9223372036854775807", "99999999"},
        {-LLONG_MAX, "-9223372036854775808", "-9999999"},
    };
    for (const Case& c : cases) {
        DenTestBench bench;
        hostdata.tables.levelExperience[3] = c.perMinute;
        SetModuleChar(PIZZA_DAY, OtherDay());
        RandomScriptForTest({0.9, 0.9, 0.5, 0.3, 0.5, 0.95});  // late, 10 minutes
        EXPECT_EQ(PizzaDelivery(), ROOM_STAY) << c.perMinute;
        EXPECT_THAT(bench.TakeOutput(), HasSubstr(Sent("`8 experience. `4" + c.total + " total." + CrLf)))
            << c.perMinute;
        // The gain is already at the end of the long long range, so adding it to the 1200 must not
        // overflow either before the field's limit is applied.
        EXPECT_EQ(hostdata.callerRecord.experience, c.experienceAfter) << c.perMinute;
    }
}

TEST(PizzaDelivery, ASecondOrderTheSameDayIsRefused) {
    DenTestBench bench;
    SetModuleChar(PIZZA_DAY, DayMark());
    RandomScriptForTest({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});  // would bring a free pizza
    EXPECT_EQ(PizzaDelivery(), ROOM_STAY);
    // The whole output is compared, not a part of it: a refusal shows no order and does not pause
    // for a key.
    EXPECT_EQ(bench.TakeOutput(), Sent(CrLf +
                                       "`7 Y`8ou have already tried to order a pizza lately.  `7S`8orry.  "
                                       "`7T`8ry later." +
                                       CrLf));
    EXPECT_EQ(ModuleChar(PIZZA_DAY), DayMark());
    // The scripted draws would have added fights, so an unchanged 10 shows that the refusal came
    // before them.
    EXPECT_EQ(hostdata.callerRecord.closetFights, "10");
}

TEST(ShadeRecord, ShowsTheSpecsBetweenTwoRules) {
    DenTestBench bench;
    // The record ends with a pause, so its key has to be waiting before the call.
    DenTestBench::Type("x");
    ShowShadeRecord();
    const std::string indent(24, ' ');
    const std::string rule = "`5" + std::string(70, '-');
    std::string expected = CrLf + rule + CrLf + indent + "`0=-=- SHADE SPECS -=-=" + CrLf + CrLf + indent +
                           "`2Name:    Grave Shade" + CrLf + indent + "`2Species: Was Human, now...?" + CrLf +
                           indent + "`2Heart:   Cold" + CrLf + rule + CrLf + CrLf;
    std::string shown = bench.TakeOutput();
    // A part is matched because the status line is sent first. The prompt must follow the second
    // rule directly.
    EXPECT_THAT(shown, HasSubstr(Sent(expected) + PausePrompt()));
}

}  // namespace
