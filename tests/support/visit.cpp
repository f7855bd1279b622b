// Steps of a visit that the scenarios share.
#include "support/visit.h"

#include <utility>

namespace {

// A room prompt row as the screen shows it once the prompt is whole (blanks at the end trimmed).
bool PromptRowWhole(const Screen& screen) {
    for (int row = 1; row <= screen.rows; ++row) {
        std::string text = RowText(screen, row);
        // The opening words alone could be a prompt still being drawn; the closing "]:" shows that
        // its end has arrived.
        if (text.find("Your Command? [") != std::string::npos && text.ends_with("]:")) return true;
    }
    return false;
}

}  // namespace

std::string PauseBytes() {
    // The three marks on either side run from bright white through white to dark grey and back.
    // PauseCount compares byte for byte, so a difference in a single colour code leaves a pause
    // uncounted.
    return std::string(20, ' ') +
           "\x1b[1;37;40m\xAE\x1b[0;37;40m\xAE\x1b[1;30;40m\xAEPresS AnY KeY To ContinuE" +
           "\xAF\x1b[0;37;40m\xAF\x1b[1;37;40m\xAF";
}

// Gives 0 when `from` lies past the end of the text. The piece must not be empty, because the
// search moves on by its length.
int Occurrences(const std::string& text, const std::string& piece, size_t from) {
    int count = 0;
    for (size_t at = text.find(piece, from); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Counts in the raw stream rather than on the screen, so the number never falls when a prompt
// scrolls away or is cleared. That lets Command compare a count from before with one from after.
int PromptCount(const Session& run) {
    return Occurrences(CallerBytes(run), PROMPT_END);
}

int PauseCount(const Session& run) {
    return Occurrences(CallerBytes(run), PauseBytes());
}

Session StartVisit(const BoardDir& dir, LineMode mode, const std::string& argument) {
    return StartGravden(dir, Options({argument}, mode));
}

DefaultVisit StartDefaultVisit(LineMode mode, const std::function<void(Board&)>& edit) {
    Board board = DefaultBoard();
    // Wired before the edit, so that `edit` sees the line settings and may change them; both must
    // come before MakeBoard writes the board.
    UseLineMode(board, mode);
    if (edit) edit(board);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, mode);
    // Moved because a Session cannot be copied. Members are destroyed in reverse order, so the
    // program is ended before its directory object goes.
    return DefaultVisit{std::move(board), std::move(dir), std::move(run)};
}

Session StartDenOn(const BoardDir& dir, const std::string& date) {
    RunOptions options = Options({"N1"});
    // "2026-12-09" becomes "@2026-12-09 10:00:00": the clock starts at ten and runs on from there.
    UseFakeTime(options, "@" + date + " 10:00:00");
    return StartGravden(dir, options);
}

::testing::AssertionResult WaitForPause(Session& run, Side side, double seconds) {
    return WaitForText(run, side, PAUSE_TEXT, seconds);
}

Side KeySide(const Session& run) {
    // lineFd is also -1 after HangUp, so from then on the answer is CONSOLE, even in driver mode,
    // which has no console terminal.
    return run.lineFd >= 0 ? CALLER : CONSOLE;
}

::testing::AssertionResult Command(Session& run, const std::string& keys, double seconds) {
    // Counts only what has been read. The prompt before this command must have been waited for
    // already, or its late arrival would pass for the answer. With 3 prompts read, the wait ends
    // at the fourth, even if `keys` holds several commands.
    int before = PromptCount(run);
    TypeKeys(run, CALLER, keys);
    if (WaitUntil(
            run, [&] { return PromptCount(run) > before; }, seconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no prompt after " << Printable(keys) << "\n"
                                         << DescribeScreen(run.caller);
}

::testing::AssertionResult EnterRoom(Session& run, const std::string& key, const std::string& room,
                                     double seconds) {
    const std::string title = "Location: " + room;
    if (KeySide(run) == CALLER) {
        ::testing::AssertionResult step = Command(run, key, seconds);
        if (!step) return step;
        // No further waiting: the prompt has been read to its end, so the title must stand on the
        // screen by now.
        return WaitForText(run, CALLER, title, 0);
    }
    TypeKeys(run, CONSOLE, key);
    // Both are needed, since the prompt row of the room just left may still be standing while the
    // new title is missing.
    if (WaitUntil(
            run, [&] { return ScreenHolds(run.console, title) && PromptRowWhole(run.console); }, seconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no prompt in " << room << "\n" << DescribeScreen(run.console);
}

::testing::AssertionResult EnterTheDen(Session& run) {
    ::testing::AssertionResult step = WaitForPause(run, KeySide(run));
    if (!step) return step;
    return EnterRoom(run, "x", "Lobby of the Lair");
}

::testing::AssertionResult WalkToTheTerminal(Session& run) {
    ::testing::AssertionResult step = EnterTheDen(run);
    // Once a step fails the later ones are skipped, and the first failure is what the test gets to
    // see.
    if (step) step = EnterRoom(run, "E", "Chamber of the Grave Shade");
    if (step) step = EnterRoom(run, "O", "Information Center");
    return step;
}

::testing::AssertionResult WalkToTheLair(Session& run) {
    ::testing::AssertionResult step = EnterTheDen(run);
    if (step) step = EnterRoom(run, "E", "Chamber of the Grave Shade");
    if (step) step = EnterRoom(run, "T", "A Dark and Sinister Hallway");
    if (step) step = EnterRoom(run, "O", "The Lair");
    return step;
}

::testing::AssertionResult TypeLine(Session& run, const std::string& line) {
    // Marks of earlier inputs lie before this point and are ignored. For the same reason no wait
    // may come between the key that opens the input and this call: a mark already read would be
    // missed and the wait would time out.
    size_t from = CallerBytes(run).size();
    if (!WaitUntil(run, [&] { return CallerBytes(run).find(LINE_READY, from) != std::string::npos; })) {
        return ::testing::AssertionFailure() << "no line input\n" << DescribeScreen(run.caller);
    }
    // Nothing is appended, so `line` must bring its own Enter.
    TypeKeys(run, CALLER, line);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CommandWithLine(Session& run, const std::string& key, const std::string& line,
                                           double seconds) {
    // Taken before the key, so a prompt that arrives during TypeLine's wait counts too. `seconds`
    // limits only the last wait; TypeLine keeps its own default of 5.
    int before = PromptCount(run);
    TypeKeys(run, CALLER, key);
    ::testing::AssertionResult typed = TypeLine(run, line);
    if (!typed) return typed;
    if (WaitUntil(
            run, [&] { return PromptCount(run) > before; }, seconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no prompt after " << Printable(line) << "\n"
                                         << DescribeScreen(run.caller);
}

::testing::AssertionResult LeaveFromTheLobby(Session& run) {
    TypeKeys(run, KeySide(run), "*");
    ExitResult end = WaitForExit(run);
    // The status is valid only when the program ended by itself; a signal or a timeout counts as
    // failure.
    if (end.exited && end.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program did not end\n" << DescribeScreen(run.caller);
}

std::string StoredState(const BoardDir& dir, const Board& board) {
    // Takes the first player record as the caller's.
    return RecordField(ReadPlayerRecords(dir, board).at(0), 111, 14);
}

char At(const std::string& state, int position) {
    // Position 1 is index 0. Positions outside the text, 0 included, make at() throw instead of
    // reading past it.
    return state.at(static_cast<size_t>(position - 1));
}

std::string State(char jewelDay, const std::string& jewels, char statue, char screamDay, char panelDay,
                  const std::string& panels, char door) {
    // The blank after the statue is a fixed character of its own. Six single characters surround
    // the two strings, so jewels and panels must total 8 to match the 14 of StoredState; with four
    // each, the blank is position 7 and the door position 14.
    return std::string(1, jewelDay) + jewels + statue + ' ' + screamDay + panelDay + panels + door;
}
