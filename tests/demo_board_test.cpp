// The demo board that scripts/play.sh plays on: a fresh copy starts a local visit for its sysop.
#include <signal.h>

#include <filesystem>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

TEST(DemoBoard, CopyStartsALocalVisit) {
    BoardDir dir;
    std::filesystem::copy(std::string(GRAVDEN_SOURCE_DIR) + "/demo", dir.path,
                          std::filesystem::copy_options::recursive);
    Session run = StartVisit(dir, LOCAL_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    EXPECT_EQ(TextAt(run.console, 25, 6, 16), "Wanderer        ");
    EXPECT_EQ(TextAt(run.console, 25, 24, 22), "Sysop Demo            ");
    SendSignal(run, SIGHUP);
    EXPECT_TRUE(WaitForExit(run).exited);
}

}  // namespace
