// The room display: title line, description, menu and rule lines of each of the den's rooms.
#include "module/adventure/room_display.h"

#include <string>

#include "module/adventure/adventure_state.h"
#include "module/adventure/hallway_picture.h"
#include "module/adventure/room_results.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/terminal/show.h"

namespace {

// Carries its own line end, so it goes to Show directly; ShowLines would add a second one.
const std::string SEPARATOR_LINE = "`5" + std::string(75, '-') + CrLf;
// Columns left free at the left of the hallway's text; HallwayPicture must fit into them.
constexpr int HALLWAY_INDENT = 20;

// Adds the line end to each text. A piece that has to be continued on the same row goes through
// Show instead, as in the menus of the Lair and the hallway.
void ShowLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines)
        Show(line + CrLf);
}

// An exact comparison: an empty or lower-case value matches neither "M" nor "F", so callers of
// this need to consider a third case.
bool CallerIs(const char* sex) {
    return hostdata.callerRecord.sex == sex;
}

const char* RoomName(int room) {
    switch (room) {
        case ROOM_LOBBY:
            return "Lobby of the Lair";
        case ROOM_CHAMBER:
            return "Chamber of the Grave Shade";
        case ROOM_INFO:
            return "Information Center";
        case ROOM_LAIR:
            return "The Lair";
        case ROOM_HALLWAY:
            return "A Dark and Sinister Hallway";
    }
    return "";
}

// The hallway has no key set in the room table; its menu's keys, with "R" (back to the chamber)
// as the default, keep its prompt honest.
std::string RoomKeys(int room) {
    // The order matters, because ShowPrompt offers the last character as the default: "SE*" makes
    // * the default in the lobby and "LOTR" makes it R in the chamber.
    switch (room) {
        case ROOM_LOBBY:
            return "SE*";
        case ROOM_CHAMBER:
            return "LOTR";
        case ROOM_INFO:
            return "123R";
        case ROOM_LAIR:
            // Must agree with the Lair's entry in ShowMenu, which uses the same test: G is offered
            // for "M" and T for anything else.
            return CallerIs("M") ? "KG>" : "KT>";
        case ROOM_HALLWAY:
            return "POR";
    }
    // An unknown room keeps the keys of the room drawn before it.
    return adventure.roomKeys;
}

void LobbyDescription() {
    // A colour lasts until the next code, so the `4 after the symbol is needed to bring the rest
    // of the row back to the text's colour.
    ShowLines({"`4 You are standing in a tiny, closet-like room.  The elevator door is",
               "`4 open behind you, and another door is in front of you.  It is covered",
               "`4 with spider webs, and a large carved marking shows a `@>< `4symbol at",
               "`4 the center.  You begin to feel like you're in over your head."});
}

void ChamberDescription() {
    ShowLines({"`4 You are in the Chamber of the Grave Shade.  The disorienting scent of",
               "`4 woman's perfume and Obsession cologne surrounds you.  You struggle for",
               "`4 balance in the dimly lit chamber, finally blocking out all else but",
               "`4 the task at hand... the search for the heartless `8Grave Shade.",
               "`4 You see two other doors here, both marked by smaller `@>< `4symbols."});
    // There is no final else: a caller whose sex is neither "M" nor "F" reads nothing about the
    // statue here, though the menu still offers it.
    if (CallerIs("M")) {
        ShowLines({"`4 In the center of the room is a well-crafted statue, depicting the most",
                   "`4 beautiful woman you have ever seen.  It, too, is covered in spider webs."});
    } else if (CallerIs("F")) {
        ShowLines({"`4 A statue of a beautiful woman is in the center of the chamber, and it",
                   "`4 too is covered by spider webs.  You resist the urge to destroy it, for",
                   "`4 it rivals even your own beauty!"});
    }
}

void InfoDescription() {
    ShowLines({"`4 Strobe lights line the walls to the left and right, atop brass poles.",
               "`4 In the corners where the ceiling and walls meet, nets of rope hang loosely",
               "`4 and are similar to the real spider webs that were on the statue and in",
               "`4 the lobby.  This room, however, looks clean.  A mist is in the air, and",
               "`4 it shines as the strobes rapidly flash.  Straight ahead is a computer",
               "`4 terminal, atop a jet-black desk.  a large `$>< `4symbol is burned into",
               "`4 the screen, superimposed over a command menu."});
}

void LairDescription() {
    ShowLines({"`4 You are inside the Lair of the Grave Shade.  You can see her. She is",
               "`4 silhouetted against a tall, thick fiberglass window.  As you suspected,",
               "`4 she is the same woman that was depicted in the statue.  Even her lovely",
               "`4 curves are the same.  Her face is shadowed, but you realize that it is",
               "`4 time to take action."});
}

// The text stands right of the picture, which is drawn afterwards into the columns left free.
void HallwayDescription() {
    // Two empty rows, then eight rows of text. HallwayPicture draws relative to what is already on
    // the screen, so a change in the number of rows here has to be checked against the picture.
    Show(CrLf + CrLf);
    for (const char* line : {"The door on the right opens into a long and dark",
                             "hallway with six torches on the left and six torches",
                             "on the right.  Upon closer examination, you notice a",
                             "push-panel beside each torch on the right.  With",
                             "some experimentation, you discover that any three",
                             "of the panels may be pushed, but no more.  You",
                             "decide that the order of 3 pushed panels is the key",
                             "to opening the door at the end of the hall."}) {
        // The blanks come before the colour code, so the text starts exactly 20 columns in.
        Show(std::string(HALLWAY_INDENT, ' ') + "`4" + line + CrLf);
    }
    // Has to come last, and RoomDisplay prints the separator from wherever this leaves the cursor;
    // the picture must therefore end below the text.
    HallwayPicture();
}

void ShowDescription(int room) {
    switch (room) {
        case ROOM_LOBBY:
            LobbyDescription();
            break;
        case ROOM_CHAMBER:
            ChamberDescription();
            break;
        case ROOM_INFO:
            InfoDescription();
            break;
        case ROOM_LAIR:
            LairDescription();
            break;
        case ROOM_HALLWAY:
            HallwayDescription();
            break;
    }
}

// The entries shown here, the keys in RoomKeys and the cases in the room's command function
// describe the same choices, so a new command has to be added in all three places.
void ShowMenu(int room) {
    switch (room) {
        case ROOM_LOBBY:
            ShowLines({"`8  (`%E`8)`@nter the Lair    `8     (`%*`8)`@Return to the Elevator",
                       "`8  (`%S`8)`@cream in terror"});
            break;
        case ROOM_CHAMBER:
            ShowLines({"`8  (`%R`8)`@eturn to the Lobby `8      (`%O`8)`@pen the Left Door",
                       "`8  (`%T`8)`@ry the Right Door  `8      (`%L`8)`@ook at the Statue"});
            break;
        case ROOM_INFO:
            ShowLines({"`8  (`%1`8)`@Request a Patient List `8  (`%2`8)`@Request Info about Grave Shade",
                       "`8  (`%3`8)`@Request Pizza Delivery `8  (`%4`8)`@View the ShadeLog File",
                       "`8  (`%R`8)`@eturn to the Chamber"});
            break;
        case ROOM_LAIR:
            // Half a row without a line end. Its closing `8 also colours the bracket that opens
            // the second half, which starts without a code of its own.
            Show("`8  (`%K`8)`@ill the Heartless Wench`8     ");
            Show(CallerIs("M") ? "(`%G`8)`@ive her a kiss instead" + CrLf
                               : "(`%T`8)`@alk to her instead" + CrLf);
            break;
        case ROOM_HALLWAY:
            Show("`8  (`%R`8)`@eturn to the Chamber `8       (`%P`8)`@ush some Panels" + CrLf);
            // Left without a line end on purpose: RoomDisplay puts the redraw entry beside it and
            // ends the row there. If HasRedrawEntry stopped naming the hallway, the separator
            // would run on from this text.
            Show("`8  (`%O`8)`@pen the Door Ahead        ");
            break;
    }
}

// Decides just whether the menu mentions the ? key; RoomCommand accepts it in the other rooms too.
bool HasRedrawEntry(int room) {
    return room == ROOM_CHAMBER || room == ROOM_LAIR || room == ROOM_HALLWAY;
}

}  // namespace

// Draws a room from top to bottom and prepares the prompt that follows. The order counts, because
// the hallway's picture is placed over its finished text and the redraw entry may continue the
// menu's last row.
void RoomDisplay(int room) {
    Show("`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n " + visit.VersionText + " -- `4Location: `@");
    Show(RoomName(room) + CrLf);
    Show(SEPARATOR_LINE);
    ShowDescription(room);
    Show(SEPARATOR_LINE);
    // Stored for ShowPrompt and ReadCommandKey, which run later and take the keys from here, not
    // from the room number they belong to. Without this step the prompt would offer the previous
    // room's keys.
    adventure.roomKeys = RoomKeys(room);
    ShowMenu(room);
    if (HasRedrawEntry(room)) Show("`8  (`$?`8)`@Re-Draw The Room" + CrLf);
    Show(SEPARATOR_LINE);
}
