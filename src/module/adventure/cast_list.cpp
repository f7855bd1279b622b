// The Patient List (the Cast of Crazies): every player of the name list ranked by experience, in
// pages. Its order is in cast_list_rules.h.
#include "module/adventure/cast_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "module/adventure/show_message.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/name_list.h"
#include "module/hostdata/player_file.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/text_codec.h"

namespace {

constexpr int FIRST_PAGE_LIMIT = 16;  // the row counter starts at 1: 15 rows below the title
constexpr int PAGE_LIMIT = 20;        // later pages start at 0: 20 rows below the headings

const std::string& CastRule() {
    static const std::string rule = [] {
        std::string text = "`4";
        for (int i = 0; i < 74; ++i)
            text += Cp437("─");
        return text + CrLf;
    }();
    return rule;
}

// Pass 1: every line of the name list, up to the list's room, with the experience of its record
// (0 when no record holds the name). PLAYERS.DAT is read once for the pass and searched in memory.
std::vector<CastEntry> CollectCast() {
    std::vector<CastEntry> entries;
    // Names past the list's room are left out.
    const std::vector<std::string> names = ReadGameNames(visit.DataPath, static_cast<size_t>(CAST_LIMIT));
    if (names.empty()) return entries;
    const PlayersView players = ReadPlayersView(visit.DataPath);
    for (const std::string& name : names) {
        CastEntry entry;
        entry.name = name;
        LoadPlayerFrom(players, entry.name);
        if (!hostdata.loadedName.empty()) entry.sortKey = WholeValue(hostdata.LoadedRecord.experience);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ShowHeadings() {
    ShowMessage(MESSAGE_CAST_HEADINGS);
    Show(CastRule());
}

// `length` characters of the flags from `position` (from 1), blanks where the text is shorter.
std::string FlagText(const std::string& flags, int position, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += CharAt(flags, position + i);
    return text;
}

}  // namespace

// One row for the record last loaded: the marks, sex, name, level, experience, alive, and the
// host's own columns. Ends with CR LF.
std::string CastRow(const PlayerRecord& record, const std::string& storedName,
                    const std::string& callerName) {
    const std::string& flags = record.flags;
    std::string row = storedName == callerName ? "`@" : "`4";
    row += CharAt(flags, FLAG_INSIDE) != ' ' ? "-> `$" : "   `$";
    row += UpperCase(record.sex) == "F" ? FixWidth(record.sex, 3) : std::string(3, ' ');
    int backQuotes = static_cast<int>(std::count(storedName.begin(), storedName.end(), '`'));
    row += FixWidth(storedName, 20 + 2 * backQuotes);  // colour codes keep the visible width at 20
    row += "`@" + FixWidth(record.skillLevel, 7);
    row += FixWidth(record.experience, 14);
    row += FixWidth(CharAt(flags, FLAG_KILLED) == ' ' ? "`%YES" : "`4NO", 10);
    row += FixWidth("`5" + record.hostField90, 9);
    row += FixWidth("`2" + FlagText(flags, FLAG_LIST_SHOWN, FLAG_LIST_SHOWN_LENGTH), 8);
    std::string mark = FlagText(flags, FLAG_LIST_NUMBER, 1);
    row += (NumericValue(mark) > 0 ? "`$" : "`9") + mark + CrLf;
    return row;
}

void ShowCastOfCrazies() {
    std::vector<CastEntry> entries = CollectCast();
    SortCast(entries);

    DrawStatusLine(hostdata.callerRecord.name);
    int limit = FIRST_PAGE_LIMIT;
    int rowCounter = 1;
    Show(CrLf);
    Show(CastRule());
    Show("`!" + std::string(26, ' ') + "MAZORIA: `@Cast of Crazies" + CrLf);
    Show(CastRule());
    ShowHeadings();
    // Pass 2 reads PLAYERS.DAT again and looks every name up anew, so the rows show the records as
    // they are now.
    PlayersView players;
    if (!entries.empty()) players = ReadPlayersView(visit.DataPath);
    for (const CastEntry& entry : entries) {
        LoadPlayerFrom(players, entry.name);
        if (hostdata.loadedName.empty()) continue;
        if (rowCounter == 0) {
            DrawStatusLine(hostdata.callerRecord.name);
            ShowHeadings();
        }
        Show(CastRow(hostdata.LoadedRecord, hostdata.loadedName, hostdata.callerRecord.name));
        ++rowCounter;
        if (rowCounter >= limit) {
            rowCounter = 0;
            limit = PAGE_LIMIT;
            Show(CrLf);
            PressAnyKey();
        }
    }
    Show(CrLf + CrLf);
    if (rowCounter > 0) PressAnyKey();
}
