// Every way out of a visit, byte for byte: what the caller's line carries from the last prompt or
// key on, and what is left in PLAYERS.DAT, the time file and the news. The expected bytes are kept
// in tests/fixtures/ways_out, one file per way; GRAVDEN_RECORD_FIXTURES=1 writes them anew from the
// program under test (for a deliberate change of what a way out does).
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// moduleData with valid puzzle codes and both doors to the Lair open, so nothing random is drawn.
const std::string DOORS_OPEN = " ABCDE*   123(";
const char* TIME_FILE = "30\r\n0\r\n";  // a form the module never writes, so any rewrite shows

// Where the caller's bytes start to count: the end of the last room prompt before the way out.
size_t LastPromptEnd(const std::string& bytes) {
    size_t prompt = bytes.rfind(PROMPT_END);
    return prompt == std::string::npos ? 0 : prompt + PROMPT_END.size();
}

// The time file as the artifact holds it. Where the seconds that pass depend on the machine's
// speed, only whether the module rewrote it counts.
std::string TimeFileArtifact(const std::string& bytes, bool exact) {
    if (exact || bytes == TIME_FILE) return bytes;
    return "rewritten";
}

struct WayOut {
    const char* name;
    const char* fakeTime;  // "" for the real clock
    bool exactTime;        // the time file's values do not depend on how fast the machine is
    std::function<void(Board&)> prepare;
    // Drives the visit from its start to the way out; returns false on a failed step.
    std::function<::testing::AssertionResult(Session&)> drive;
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

// One text holding every artifact, each headed by its name and length.
std::string Artifacts(const Session& run, const BoardDir& dir, const Board& board, bool exactTime) {
    std::string caller = CallerBytes(run);
    std::ostringstream out;
    auto add = [&out](const std::string& name, const std::string& bytes) {
        out << "== " << name << " " << bytes.size() << "\n" << bytes << "\n";
    };
    add("caller", caller.substr(LastPromptEnd(caller)));
    add("PLAYERS.DAT", ReadFile(dir, DataFileName(board, "PLAYERS.DAT")));
    add("TimeLeft.1", TimeFileArtifact(ReadFile(dir, "TimeLeft.1"), exactTime));
    add("news", ReadFile(dir, board.newsFile));
    return out.str();
}

std::string FixturePath(const std::string& name) {
    return std::string(GRAVDEN_SOURCE_DIR) + "/tests/fixtures/ways_out/" + name + ".bin";
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, MatchTheKeptBytes) {
    const WayOut& way = GetParam();
    Board board = DefaultBoard();
    board.timeLeft = TIME_FILE;
    board.players[0].moduleData = DOORS_OPEN;
    if (way.prepare) way.prepare(board);
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    if (*way.fakeTime) UseFakeTime(options, way.fakeTime);
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(way.drive(run));
    ExitResult end = WaitForExit(run, 20);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);

    const std::string actual = Artifacts(run, dir, board, way.exactTime);
    if (std::getenv("GRAVDEN_RECORD_FIXTURES")) {
        std::ofstream(FixturePath(way.name), std::ios::binary) << actual;
        return;
    }
    std::ifstream in(FixturePath(way.name), std::ios::binary);
    ASSERT_TRUE(in) << "no fixture " << FixturePath(way.name);
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Printable(actual), Printable(expected));
}

const WayOut WAYS[] = {
    {"Leave", "", false, nullptr,
     [](Session& run) {
         ::testing::AssertionResult step = EnterTheDen(run);
         if (step) TypeKeys(run, CALLER, "*");
         return step;
     }},
    {"KilledAfterACommand", "+0 x10", false, [](Board& board) { board.players[0].hitPoints = "0"; },
     [](Session& run) {
         ::testing::AssertionResult step = EnterTheDen(run);
         if (step) TypeKeys(run, CALLER, "z");
         return step;
     }},
    // 90 seconds at ten times speed: the tick ends the visit at the lobby's prompt.
    {"TimeUp", "+0 x10", true, [](Board& board) { board.timeLeft = " 1 \r\n 30 \r\n"; }, EnterTheDen},
    {"CarrierLost", "", true, nullptr,
     [](Session& run) {
         ::testing::AssertionResult step = EnterTheDen(run);
         if (step) HangUp(run);
         return step;
     }},
    {"Terminated", "", true, nullptr,
     [](Session& run) {
         ::testing::AssertionResult step = EnterTheDen(run);
         if (step) SendSignal(run, SIGTERM);
         return step;
     }},
    {"Idle", "+0 x40", true, nullptr, EnterTheDen},
    {"SlainByGraveShade", "", true, [](Board& board) { board.players[0].sex = "F"; },
     [](Session& run) {
         ::testing::AssertionResult step = WalkToTheLair(run);
         if (step) TypeKeys(run, CALLER, "T");
         if (step) step = WaitForBytes(run, CALLER, PauseBytes());
         if (step) TypeKeys(run, CALLER, "x");
         return step;
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, WaysOut, ::testing::ValuesIn(WAYS),
                         [](const auto& info) { return std::string(info.param.name); });

// A caller the name list does not know leaves during start-up, before any pause.
TEST(WaysOut, UnknownCallerLeavesNothingBehind) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.timeLeft = TIME_FILE;
        board.nameList = {"Someone Else~Other"};
    });
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, DataFileName(board, "PLAYERS.DAT")), PlayersFileBytes(board.players));
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), TIME_FILE);
    EXPECT_EQ(Printable(CallerBytes(run)), Printable("\x1b[2J\x1b[1;1H")) << "the first screen only";
}

}  // namespace
