// The Information Center's terminal: the record on Grave Shade, the pizza delivery and the
// ShadeLog view (room 3, keys 2 to 4). The pizza's outcomes are in info_terminal_rules.h.
#include "module/adventure/info_terminal.h"

#include <string>
#include <string_view>

#include "module/adventure/info_terminal_rules.h"
#include "module/adventure/module_data.h"
#include "module/adventure/room_results.h"
#include "module/adventure/shadelog.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/news.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/text_reader.h"

namespace {

std::string DrawPizzaOrder() {
    const int size = RandomWhole(PIZZA_CHOICES);
    const int first = RandomWhole(PIZZA_CHOICES);
    const int second = RandomWhole(PIZZA_CHOICES);
    return PizzaOrder(size, first, second);
}

void FreePizza() {
    const int fights = FreePizzaFights(RandomWhole(FREE_FIGHTS_DRAW));
    hostdata.callerRecord = WithFreePizza(hostdata.callerRecord, fights);
    Show("`7 S`8omeone you don't recognize shows up with your pizza.  `7Y`8ou tell him that" + CrLf);
    Show(" it was 10 minutes late, so he gives it to you for free.  `7Y`8ou're happy, and" + CrLf);
    Show(" can (possibly) battle`7" + SignedNumber(fights) + "`8 more shadows now!" + CrLf);
}

// The level's experience once for every minute late, and the story in the news.
void LatePizza(const std::string& order) {
    PlayerRecord& caller = hostdata.callerRecord;
    const long long minutesLate = RandomWhole(LATENESS_DRAW);
    AddNews(visit.NewsFile, "`@Spartacus delivered a `$" + order + "`@ to", 0);
    AddNews(visit.NewsFile,
            "`#" + caller.name + "`@ in Grave Shade's Den today.  " + caller.name + " thrashed", 0);
    AddNews(visit.NewsFile, "`@him severely for every minute that the pizza was late!", 1);
    const long long perMinute = LatePizzaPerMinute(hostdata.tables, WholeValue(caller.skillLevel));
    Show("`7 E`8ventually, `7Spartacus `8arrives with your pizza.  he was`7" + SignedNumber(minutesLate) +
         "`8 minutes" + CrLf);
    Show("`8 late, so you thrash him severely and get`9" + SignedNumber(minutesLate) + " `7x`9" +
         SignedNumber(perMinute) + "`8 experience. ");
    const long long gain = LatePizzaGain(perMinute, minutesLate);
    caller = WithLatePizza(caller, gain);
    Show("`4" + SignedNumber(gain) + " total." + CrLf);
}

// A ShadeLog line up to this long is gathered and shown whole with its line end, in one text; a
// longer one is shown in parts of about this size, so memory does not grow with a line's length.
constexpr size_t SHADELOG_SHOWN_PART = TEXT_BLOCK;

// How much of a line's start can be shown on its own: all of it, unless its last back-quote still
// waits for the character that makes it a colour code. The text starts where a code may start.
size_t WholeCodesLength(std::string_view text) {
    size_t i = 0;
    while ((i = text.find('`', i)) != std::string_view::npos) {
        if (i + 1 == text.size()) return i;
        i += 2;
    }
    return text.size();
}

// Shows every line of the log as stored, each followed by CR LF, reading it a block at a time.
void ShowShadeLogLines(const std::string& path) {
    TextReader reader = OpenTextReader(path);
    std::string line;  // the current line's bytes not shown yet
    LinePiece piece;
    while (ReadLinePiece(reader, piece)) {
        line.append(piece.bytes);
        if (piece.endsLine) {
            line += CrLf;
            Show(line);
            line.clear();
        } else if (line.size() >= SHADELOG_SHOWN_PART) {
            const size_t shown = WholeCodesLength(line);
            Show(std::string_view(line).substr(0, shown));
            line.erase(0, shown);
        }
    }
    CloseTextReader(reader);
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

int PizzaDelivery() {
    const char today = DayMark();
    if (PizzaRefused(CallerDenState(), today)) {
        Show(CrLf + "`7 Y`8ou have already tried to order a pizza lately.  `7S`8orry.  `7T`8ry later." +
             CrLf);
        return ROOM_STAY;
    }
    StoreCallerDenState(AfterPizzaOrder(CallerDenState(), today));
    const std::string order = DrawPizzaOrder();
    Show(CrLf + "`7 Y`8ou key in a request for a " + order + "." + CrLf);
    if (!PizzaArrives(RandomWhole(PIZZA_ARRIVAL_DRAW))) {
        Show("`7 F`8or an hour you wait... and wait.  `7N`8obody brings you a pizza." + CrLf);
        return ROOM_STAY;
    }
    if (PizzaIsFree(RandomWhole(PIZZA_KIND_DRAW))) {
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
    ShowShadeLogLines(path);
    Show(CrLf);
    PressAnyKey();
}
