#include "module/lifecycle/error_handlers.h"

#include <gtest/gtest.h>

#include <string>

#include "module/common/test_dir.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"

namespace {

struct TopLevelTest : ::testing::Test {
    TestDir dir;
    void SetUp() override {
        ResetTerminalForTest();
        VisitReset();
        HostDataReset();
        ErrorHandlersReset();
        dir.EnterDirectory();
        visit.NodeNumber = 1;
    }
    void TearDown() override { ErrorHandlersReset(); }
};

// The line drops while the time-up texts are shown: the lost carrier's way out replaces the
// time-up one at once, as it would have cut it short in place, so no time file is written.
TEST_F(TopLevelTest, AnEndRaisedDuringAWayOutReplacesIt) {
    TestLine line;
    terminal.portNumber = 1;
    line.HangUp();
    EXPECT_EQ(RunToProgramEnd([] { EndVisit(VISIT_TIME_UP); }), 0);
    EXPECT_FALSE(dir.Exists("TimeLeft.1"));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(ConsoleRowText(row), std::string(80, ' ')) << "no handler ran";
}

// The normal leave shows its line end and writes the time file; the run ends with status 0.
TEST_F(TopLevelTest, TheLeaveWritesTheTimeFile) {
    TestLine line;
    terminal.portNumber = 1;
    visit.minutesLeft = 12;
    visit.secondsLeft = 5;
    EXPECT_EQ(RunToProgramEnd([] {
                  Show("bye");
                  EndVisit(VISIT_LEFT);
              }),
              0);
    EXPECT_EQ(dir.Read("TimeLeft.1"), " 12 \r\n 5 \r\n");
    EXPECT_EQ(line.Received(), "bye\r\n");
}

}  // namespace
