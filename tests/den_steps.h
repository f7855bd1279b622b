// Steps of a visit to the den that the den's scenarios share: starting on a given date, one
// command at a time, and the caller's state characters read back from PLAYERS.DAT.
#pragma once

#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

// The end of every command prompt on the line: "`4]: `$".
// The cursor mark InputLine shows once it has discarded the type-ahead; keys typed after it count.
inline const std::string LINE_READY = "\xde\b";

inline int Occurrences(const std::string& text, const std::string& piece, size_t from = 0) {
    int count = 0;
    for (size_t at = text.find(piece, from); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

inline int Prompts(const Session& run) {
    return Occurrences(CallerBytes(run), PROMPT_END);
}

// Starts gravden on the board under faketime at the given date ("2026-12-09"), in driver mode.
inline Session StartDenOn(const BoardDir& dir, const std::string& date) {
    RunOptions options = Options({"N1"});
    UseFakeTime(options, "@" + date + " 10:00:00");
    return StartGravden(dir, options);
}

// Types the keys and waits for the next command prompt.
inline ::testing::AssertionResult Command(Session& run, const std::string& keys, double seconds = 5) {
    int before = PromptCount(run);
    TypeKeys(run, CALLER, keys);
    if (WaitUntil(
            run, [&] { return PromptCount(run) > before; }, seconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no prompt after " << Printable(keys) << "\n"
                                         << DescribeScreen(run.caller);
}

// From the title screen into the lobby.
inline ::testing::AssertionResult EnterTheDen(Session& run) {
    ::testing::AssertionResult step = WaitForPause(run);
    if (!step) return step;
    return Command(run, "x");
}

// Waits until InputLine is ready for the line, then types it.
inline ::testing::AssertionResult TypeLine(Session& run, const std::string& line) {
    size_t from = CallerBytes(run).size();
    if (!WaitUntil(run, [&] { return CallerBytes(run).find(LINE_READY, from) != std::string::npos; })) {
        return ::testing::AssertionFailure() << "no line input\n" << DescribeScreen(run.caller);
    }
    TypeKeys(run, CALLER, line);
    return ::testing::AssertionSuccess();
}

// A command that reads a line: types the key, then the line once InputLine is ready (with any key
// for a pause after it), and waits for the next command prompt.
inline ::testing::AssertionResult CommandWithLine(Session& run, const std::string& key,
                                                  const std::string& line, double seconds = 5) {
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

// Leaves by the elevator from the lobby and waits for the end.
inline ::testing::AssertionResult LeaveFromTheLobby(Session& run) {
    TypeKeys(run, CALLER, "*");
    ExitResult end = WaitForExit(run);
    if (end.exited && end.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program did not end\n" << DescribeScreen(run.caller);
}

// moduleData positions 1-14 of the caller's record as stored.
inline std::string StoredState(const BoardDir& dir, const Board& board) {
    return RecordField(ReadPlayerRecords(dir, board).at(0), 111, 14);
}

// Position n (from 1) of a state text.
inline char At(const std::string& state, int position) {
    return state.at(static_cast<size_t>(position - 1));
}

// The caller's state characters: day marks, codes and door marks, in their record positions.
inline std::string State(char jewelDay, const std::string& jewels, char statue, char screamDay, char panelDay,
                         const std::string& panels, char door) {
    return std::string(1, jewelDay) + jewels + statue + ' ' + screamDay + panelDay + panels + door;
}
