// The Information Center's terminal: the record on Grave Shade, the pizza delivery and the
// ShadeLog view (room 3, keys 2 to 4).
#include "module/adventure/info_terminal.h"

#include <string>

#include "module/adventure/module_data.h"
#include "module/adventure/rooms.h"
#include "module/common/saturating.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/news.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

// Three entries in each list, to match RandomWhole(3), which gives 1 to 3; a list of another
// length needs its draw changed too.
const char* const PIZZA_SIZES[3] = {"large", "medium", "small"};
const char* const FIRST_TOPPINGS[3] = {"hamburger", "canadian bacon", "pepperoni"};
const char* const SECOND_TOPPINGS[3] = {"mushrooms", "extra cheese", "bell peppers"};

// Takes three draws in a fixed order: size, first topping, second topping. They are separate
// statements because C++ does not fix the order in which the operands of + are evaluated, and a
// scripted run depends on that order.
std::string PizzaOrder() {
    std::string size = PIZZA_SIZES[RandomWhole(3) - 1];
    std::string first = FIRST_TOPPINGS[RandomWhole(3) - 1];
    std::string second = SECOND_TOPPINGS[RandomWhole(3) - 1];
    return size + " pizza with " + first + " and " + second;
}

// 2 to 4 more closet fights.
void FreePizza() {
    // A draw of 1 to 3 becomes 2 to 4. AddToField holds the sum within the field: 98 and 2 more
    // stay at 99.
    int fights = RandomWhole(3) + 1;
    AddToField(hostdata.callerRecord, CLOSET_FIGHTS_FIELD, fights);
    Show("`7 S`8omeone you don't recognize shows up with your pizza.  `7Y`8ou tell him that" + CrLf);
    Show(" it was 10 minutes late, so he gives it to you for free.  `7Y`8ou're happy, and" + CrLf);
    // SignedNumber puts a blank before a positive number, so the text leaves none of its own.
    Show(" can (possibly) battle`7" + SignedNumber(fights) + "`8 more shadows now!" + CrLf);
}

// The level's experience once for every minute late, and the story in the news.
void LatePizza(const std::string& order) {
    PlayerRecord& caller = hostdata.callerRecord;
    // 1 to 10, never 0, so a late pizza always counts at least one minute.
    long long minutesLate = RandomWhole(10);
    // The three calls write one story: 0 leaves the entry open for the next line, and the 1 on the
    // last closes it with the separator.
    AddNews(visit.NewsFile, "`@Spartacus delivered a `$" + order + "`@ to", 0);
    AddNews(visit.NewsFile,
            "`#" + caller.name + "`@ in Grave Shade's Den today.  " + caller.name + " thrashed", 0);
    AddNews(visit.NewsFile, "`@him severely for every minute that the pizza was late!", 1);
    // Levels outside the table read its nearest end: 15 reads entry 12, a negative one entry 1.
    long long perMinute = LevelEntry(hostdata.tables.levelExperience, WholeValue(caller.skillLevel));
    Show("`7 E`8ventually, `7Spartacus `8arrives with your pizza.  he was`7" + SignedNumber(minutesLate) +
         "`8 minutes" + CrLf);
    Show("`8 late, so you thrash him severely and get`9" + SignedNumber(minutesLate) + " `7x`9" +
         SignedNumber(perMinute) + "`8 experience. ");
    // For example, 150 a minute for 10 minutes is 1500, which takes 1200 experience to 2700. A
    // product too large for a long long stops at the end of that range instead of overflowing.
    long long gain = SaturatedProduct(perMinute, minutesLate);
    AddToField(caller, EXPERIENCE_FIELD, gain);
    Show("`4" + SignedNumber(gain) + " total." + CrLf);
}

}  // namespace

void ShowShadeRecord() {
    // 24 blanks centre the 21-character heading over the 70 dashes of the rule.
    const std::string indent(24, ' ');
    const std::string rule = "`5" + std::string(70, '-');
    DrawStatusLine(hostdata.callerRecord.name);
    Show(CrLf + rule + CrLf);
    Show(indent + "`0=-=- SHADE SPECS -=-=" + CrLf + CrLf);
    Show(indent + "`2Name:    Grave Shade" + CrLf);
    Show(indent + "`2Species: Was Human, now...?" + CrLf);
    Show(indent + "`2Heart:   Cold" + CrLf);
    Show(rule + CrLf + CrLf);
    PressAnyKey();
}

// A refusal for the day comes before any draw. Otherwise three draws make the order, a fourth must
// be 1 for anyone to come, a fifth picks free or late, and the branch taken draws its own amount.
// The room does not change on any path.
int PizzaDelivery() {
    char today = DayMark();
    if (ModuleChar(PIZZA_DAY) == today) {
        Show(CrLf + "`7 Y`8ou have already tried to order a pizza lately.  `7S`8orry.  `7T`8ry later." +
             CrLf);
        return ROOM_STAY;
    }
    SetModuleChar(PIZZA_DAY, today);  // every outcome, no pizza included, uses up the day
    std::string order = PizzaOrder();
    Show(CrLf + "`7 Y`8ou key in a request for a " + order + "." + CrLf);
    if (RandomWhole(3) != 1) {
        Show("`7 F`8or an hour you wait... and wait.  `7N`8obody brings you a pizza." + CrLf);
        return ROOM_STAY;
    }
    if (RandomWhole(2) == 1) {
        FreePizza();
    } else {
        LatePizza(order);
    }
    return ROOM_STAY;
}

void ViewShadeLog() {
    DrawStatusLine(hostdata.callerRecord.name);
    const std::string path = ShadeLogPath();
    TouchForAppend(path);  // a missing log is created empty
    // The entries carry colour markup, which Show translates as it does for the module's own text.
    // The line end is added again here.
    for (const std::string& line : SplitLines(ReadWholeFile(path)))
        Show(line + CrLf);
    Show(CrLf);
    // Holds the log on the screen until the caller has read it.
    PressAnyKey();
}
