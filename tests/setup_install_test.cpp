// gravden-setup's install and uninstall on real files, driven through its console.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/board.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/setup_session.h"

namespace {

const char* INSTALLED = "     -- Grave Shade's Den IGM is now installed. --";
const char* ALREADY = "     -- Grave Shade's Den IGM is already installed! --";
const char* UNINSTALLED = "     -- Grave Shade's Den IGM is now un-installed. --";
const char* NOT_FOUND = "     -- Grave Shade's Den IGM was not found in IGM.DAT! --";
const char* OTHER_MODULE = "`%O`7ther `%M`7odule\r\nC:\\OTHER\\OTHER.EXE N*\r\n";

// A board directory holding the (empty) Mazoria directory maz/.
struct MazoriaDir {
    BoardDir dir;
    MazoriaDir() { std::filesystem::create_directory(dir.path + "/maz"); }
};

bool CursorAt(const Screen& screen, int row, int column) {
    CursorInfo cursor = CursorOf(screen);
    return cursor.row == row && cursor.column == column;
}

int RowOf(const Screen& screen, std::string_view text) {
    for (int row = 1; row <= screen.rows; ++row) {
        if (RowText(screen, row) == text) return row;
    }
    return 0;
}

// Installs the module from maz/ and confirms; the first row of the screen that ends with the
// pause prompt (empty when that screen never came).
std::string InstallAndReadFirstRow(Session& run) {
    if (!EnterPaths(run, "a", "maz/", "/bbs/gsd/")) return {};
    TypeKeys(run, CONSOLE, "Y");
    if (!WaitForText(run, CONSOLE, "Press <enter> to continue:")) return {};
    return RowText(run.console, 1);
}

TEST(SetupInstall, IntoADirectoryWithoutAListCreatesListAndLog) {
    MazoriaDir maz;
    Session run = StartSetup(maz.dir);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), SetupEntryLines("/bbs/gsd/"));
    EXPECT_EQ(ReadFile(maz.dir, "maz/SHADELOG.DAT"), SetupShadeLogHeading());
    EXPECT_FALSE(FileExists(maz.dir, "maz/IGM.TMP"));
    // Below the question: an empty row, the message, an empty row, the prompt.
    int question = RowOf(run.console, "      Are these paths correct? (Y/N) <ESC> to cancel:");
    ASSERT_GT(question, 0) << DescribeScreen(run.console);
    // The module's directory does not exist, so its GRAVDEN.EXE cannot be made; the install stands.
    EXPECT_TRUE(ScreenMatches(
        run.console,
        {
            {question + 1, ""},
            {question + 2, INSTALLED, 1, 10},
            {question + 3, "     -- GRAVDEN.EXE is not made: No such file or directory. --", 1, 12},
            {question + 4, ""},
            {question + 5, "       Press <enter> to continue:", 1, 12},
        }));
    // The prompt ends in one blank: the sysop's typing starts two columns after the colon.
    EXPECT_TRUE(WaitUntil(run, [&] { return CursorAt(run.console, question + 5, 35); }))
        << DescribeScreen(run.console);
    EXPECT_EQ(CountOnScreen(run.console, ALREADY), 0);
    ASSERT_TRUE(BackToMenu(run));
}

TEST(SetupInstall, TwiceAddsNothingAndLeavesTheLogAlone) {
    MazoriaDir maz;
    WriteFile(maz.dir, "maz/IGM.DAT", OTHER_MODULE);
    Session run = StartSetup(maz.dir);
    RunAction(run, "a", "maz/", "/bbs/gsd/");
    const std::string list = ReadFile(maz.dir, "maz/IGM.DAT");
    EXPECT_EQ(list, OTHER_MODULE + SetupEntryLines("/bbs/gsd/"));
    RemoveFile(maz.dir, "maz/SHADELOG.DAT");  // the second install must neither create nor need it

    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/other/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(CountOnScreen(run.console, ALREADY), 1) << DescribeScreen(run.console);
    EXPECT_EQ(CountOnScreen(run.console, "now installed"), 0);
    int message = RowOf(run.console, ALREADY);
    EXPECT_EQ(CellAt(run.console, message, 6).fg, 13);
    EXPECT_EQ(RowText(run.console, message + 2), "       Press <enter> to continue:");
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), list);
    EXPECT_FALSE(FileExists(maz.dir, "maz/SHADELOG.DAT"));
}

// Mazoria starts <module directory>GRAVDEN.EXE: the install links that name to the gravden beside
// the setup program, and leaves alone whatever already has that name.
TEST(SetupInstall, LinksGravdenExeOnceAndUninstallLeavesIt) {
    MazoriaDir maz;
    std::filesystem::create_directory(maz.dir.path + "/gsd");
    const std::string exe = maz.dir.path + "/gsd/GRAVDEN.EXE";
    const std::string gravden = std::filesystem::canonical(GRAVDEN_SETUP_BINARY).parent_path() / "gravden";
    Session run = StartSetup(maz.dir);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    const std::string made = "     -- GRAVDEN.EXE now starts " + gravden + ". --";
    int message = RowOf(run.console, INSTALLED);
    ASSERT_GT(message, 0) << DescribeScreen(run.console);
    // A long path of the build wraps onto the next row.
    EXPECT_EQ((RowText(run.console, message + 1) + RowText(run.console, message + 2)).substr(0, made.size()),
              made);
    EXPECT_EQ(CellAt(run.console, message + 1, 6).fg, 10);
    ASSERT_TRUE(std::filesystem::is_symlink(exe));
    EXPECT_EQ(std::filesystem::read_symlink(exe), gravden);
    ASSERT_TRUE(BackToMenu(run));

    RunAction(run, "b", "maz/");
    EXPECT_EQ(std::filesystem::read_symlink(exe), gravden);

    // Installed again, the link (or any file of that name) is left as it is, and the screen says so.
    std::filesystem::remove(exe);
    WriteFile(maz.dir, "gsd/gravden.exe", "sysop's own");
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    message = RowOf(run.console, INSTALLED);
    ASSERT_GT(message, 0) << DescribeScreen(run.console);
    EXPECT_TRUE(ScreenMatches(
        run.console,
        {
            {message + 1, "     -- GRAVDEN.EXE is already there and is left as it is. --", 1, 13},
            {message + 2, ""},
        }));
    EXPECT_EQ(ReadFile(maz.dir, "gsd/gravden.exe"), "sysop's own");
    EXPECT_FALSE(std::filesystem::exists(exe));
    ASSERT_TRUE(BackToMenu(run));
}

TEST(SetupUninstall, RemovesEveryLineOfTheModuleWithOneMessage) {
    MazoriaDir maz;
    // The entry's lines apart, then the whole entry again, and another module's line naming it.
    WriteFile(maz.dir, "maz/IGM.DAT",
              "`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n\r\n" + std::string(OTHER_MODULE) +
                  "/old/GRAVDEN.EXE N*\r\n" + SetupEntryLines("/bbs/gsd/") +
                  "C:\\GRAVDEN\\Tools.exe\nLast\n");
    Session run = StartSetup(maz.dir);
    std::string report = RunAction(run, "b", "maz/");
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), std::string(OTHER_MODULE) + "Last\r\n");
    // Back on the title screen.
    EXPECT_EQ(CountOnScreen(run.console, "un-installed"), 0) << DescribeScreen(run.console);
    EXPECT_NE(report.find(UNINSTALLED), std::string::npos) << report;
    EXPECT_EQ(report.find("IGM is"), report.rfind("IGM is")) << report;  // one message only
    EXPECT_FALSE(FileExists(maz.dir, "maz/SHADELOG.DAT"));
    EXPECT_FALSE(FileExists(maz.dir, "maz/IGM.TMP"));

    report = RunAction(run, "b", "maz/");
    EXPECT_NE(report.find(NOT_FOUND), std::string::npos) << report;
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), std::string(OTHER_MODULE) + "Last\r\n");
}

TEST(SetupUninstall, WhenAbsentKeepsTheList) {
    MazoriaDir maz;
    WriteFile(maz.dir, "maz/IGM.DAT", std::string(OTHER_MODULE) + "\nLF only\n");
    Session run = StartSetup(maz.dir);
    ASSERT_TRUE(EnterPaths(run, "b", "maz/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    int question = RowOf(run.console, "      Is this path correct? (Y/N) <ESC> to cancel:");
    ASSERT_GT(question, 0) << DescribeScreen(run.console);
    EXPECT_TRUE(ScreenMatches(run.console, {
                                               {question + 2, NOT_FOUND, 1, 13},
                                               {question + 4, "       Press <enter> to continue:"},
                                           }));
    EXPECT_EQ(CountOnScreen(run.console, "un-installed"), 0);
    // The lines are copied as they are; each now ends in CR LF.
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), std::string(OTHER_MODULE) + "\r\nLF only\r\n");
}

TEST(SetupInstall, KeepsAnExistingLogAndReusesALeftOverTemporaryList) {
    MazoriaDir maz;
    const std::string log = SetupShadeLogHeading() + "`0 Crusher         - `2I was here first.\r\n";
    WriteFile(maz.dir, "maz/SHADELOG.DAT", log);
    WriteFile(maz.dir, "maz/IGM.DAT", OTHER_MODULE);
    WriteFile(maz.dir, "maz/IGM.TMP", std::string(20000, 'x') + "\r\n");
    Session run = StartSetup(maz.dir);
    std::string report = RunAction(run, "a", "maz/", "/bbs/gsd/");
    EXPECT_NE(report.find(INSTALLED), std::string::npos) << report;
    EXPECT_EQ(ReadFile(maz.dir, "maz/SHADELOG.DAT"), log);
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), OTHER_MODULE + SetupEntryLines("/bbs/gsd/"));
    EXPECT_FALSE(FileExists(maz.dir, "maz/IGM.TMP"));
}

struct PrefixCase {
    const char* typed;
    const char* listName;
    const char* logName;
};

TEST(SetupInstall, JoinsFileNamesToTheTypedTextAsItStands) {
    const PrefixCase cases[] = {
        {"maz", "mazIGM.DAT", "mazSHADELOG.DAT"},  // no separator: a plain prefix
        {"maz\\", "maz/IGM.DAT", "maz/SHADELOG.DAT"},
        {"", "IGM.DAT", "SHADELOG.DAT"},  // the current directory
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.typed);
        MazoriaDir maz;
        Session run = StartSetup(maz.dir);
        std::string report = RunAction(run, "a", c.typed, "gsd\\");
        EXPECT_NE(report.find(INSTALLED), std::string::npos) << report;
        EXPECT_EQ(ReadFile(maz.dir, c.listName), SetupEntryLines("gsd\\"));
        EXPECT_EQ(ReadFile(maz.dir, c.logName), SetupShadeLogHeading());
    }
}

TEST(SetupErrors, ADirectoryThatDoesNotExistShowsTheErrorScreenAndWritesNothing) {
    MazoriaDir maz;
    const auto before = Snapshot(maz.dir);
    Session run = StartSetup(maz.dir);
    ASSERT_TRUE(EnterPaths(run, "a", "nowhere/", "/bbs/gsd/"));
    TypeKeys(run, CONSOLE, "Y");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "Press <enter> to continue:"));
    // The directory is missing, not the list: the file and the system's reason.
    EXPECT_TRUE(ScreenMatches(
        run.console,
        {
            {1, "  ERROR: open the directory of nowhere/IGM.DAT: No such file or directory", 1, 15},
            {2, ""},
            {3, "Press <enter> to continue:", 1, 12},
        }));
    EXPECT_EQ(CellAt(run.console, 1, 10).fg, 7);
    // No blank after this prompt: the typing starts right after the colon.
    EXPECT_TRUE(WaitUntil(run, [&] { return CursorAt(run.console, 3, 27); })) << DescribeScreen(run.console);
    EXPECT_EQ(Snapshot(maz.dir), before);
    ASSERT_TRUE(BackToMenu(run));
    TypeKeys(run, CONSOLE, "\x1b");
    EXPECT_TRUE(WaitForExit(run).exited);
    EXPECT_EQ(Snapshot(maz.dir), before);
}

// Where the list is in fact missing and cannot be made, the "not found" line stands, with the
// system's reason below it; a list that is there but cannot be written is named with the reason.
TEST(SetupErrors, NotFoundOnlyWhereTheListIsMissing) {
    struct Case {
        const char* name;
        bool listThere;
        std::string first;   // row 1
        std::string second;  // row 2
    };
    const Case cases[] = {
        {"missing in a directory that may not be written", false,
         "  ERROR: IGM.DAT is not found in the Mazoria directory you specified.",
         "         maz: open for appending IGM.DAT: Permission denied"},
        {"there but read-only", true, "  ERROR: maz: open for appending IGM.DAT: Permission denied", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazoriaDir maz;
        const std::string mazoria = maz.dir.path + "/maz";
        if (c.listThere) {
            WriteFile(maz.dir, "maz/IGM.DAT", OTHER_MODULE);
            ASSERT_EQ(chmod((mazoria + "/IGM.DAT").c_str(), 0444), 0);
        }
        ASSERT_EQ(chmod(mazoria.c_str(), 0555), 0);
        // Root works in a directory another user owns as that user, so the modes hold for it too.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr) GTEST_SKIP() << "root needs the account nobody to be held by the modes";
            ASSERT_EQ(chown(mazoria.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            if (c.listThere) {
                ASSERT_EQ(chown((mazoria + "/IGM.DAT").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            }
        }
        Session run = StartSetup(maz.dir);
        ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
        TypeKeys(run, CONSOLE, "Y");
        ASSERT_TRUE(WaitForText(run, CONSOLE, "Press <enter> to continue:"));
        EXPECT_EQ(RowText(run.console, 1), c.first) << DescribeScreen(run.console);
        EXPECT_EQ(RowText(run.console, 2), c.second);
        EXPECT_EQ(RowText(run.console, c.second.empty() ? 3 : 4), "Press <enter> to continue:");
        EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), c.listThere ? OTHER_MODULE : "");
        ASSERT_TRUE(BackToMenu(run));
        chmod(mazoria.c_str(), 0755);
    }
}

// Mazoria's MAZORIA.CFG names the data directory (record 6) where the module reads the log: the
// install makes the log there too when it has none, and says so.
TEST(SetupInstall, MakesTheLogInTheDataDirectoryToo) {
    struct Case {
        const char* name;
        std::string record6;   // as MAZORIA.CFG holds it
        std::string dataLog;   // where the log is then looked for, in the board directory
        std::string existing;  // the data directory's log before the install ("": none)
        std::string line;      // the report's line below the installed message ("": none)
    };
    const std::string existing = SetupShadeLogHeading() + "`0 Crusher         - `2I was here first.\r\n";
    const Case cases[] = {
        {"a relative data directory, from the Mazoria directory", "data\\", "maz/data/SHADELOG.DAT", "",
         "     -- SHADELOG.DAT is made in the data directory too: maz/data/SHADELOG.DAT. --"},
        {"one that has its log keeps it", "data/", "maz/data/SHADELOG.DAT", existing, ""},
        {"the Mazoria directory itself", "./", "maz/SHADELOG.DAT", "", ""},
        {"no data directory", "", "maz/SHADELOG.DAT", "", ""},
        {"a data directory that is missing", "gone/", "", "",
         "     -- SHADELOG.DAT is not made in the data directory maz/gone/: No such file or directory. --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazoriaDir maz;
        std::filesystem::create_directory(maz.dir.path + "/maz/data");
        std::string config;
        for (int record = 1; record <= 6; ++record) {
            std::string value = record == 6 ? c.record6 : "record " + std::to_string(record);
            config += value + std::string(80 - value.size(), ' ');
        }
        WriteFile(maz.dir, "maz/MAZORIA.CFG", config);
        if (!c.existing.empty()) WriteFile(maz.dir, c.dataLog, c.existing);
        Session run = StartSetup(maz.dir);
        ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
        ASSERT_TRUE(ConfirmAndWaitForReport(run));
        const int message = RowOf(run.console, INSTALLED);
        ASSERT_GT(message, 0) << DescribeScreen(run.console);
        const std::string below = RowText(run.console, message + 1) + RowText(run.console, message + 2);
        if (c.line.empty()) {
            EXPECT_EQ(CountOnScreen(run.console, "SHADELOG.DAT"), 0) << DescribeScreen(run.console);
        } else {
            EXPECT_EQ(below.substr(0, c.line.size()), c.line) << DescribeScreen(run.console);
        }
        EXPECT_EQ(ReadFile(maz.dir, "maz/SHADELOG.DAT"), SetupShadeLogHeading());
        if (!c.dataLog.empty()) {
            EXPECT_EQ(ReadFile(maz.dir, c.dataLog), c.existing.empty() ? SetupShadeLogHeading() : c.existing);
        }
        EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), SetupEntryLines("/bbs/gsd/"));
        ASSERT_TRUE(BackToMenu(run));
    }
}

TEST(SetupErrors, AFileErrorAfterTheCheckNamesTheFileAndDeletesNothing) {
    MazoriaDir maz;
    WriteFile(maz.dir, "maz/IGM.DAT", OTHER_MODULE);
    std::filesystem::create_directory(maz.dir.path + "/maz/IGM.TMP");  // cannot be written
    Session run = StartSetup(maz.dir);
    std::string error = InstallAndReadFirstRow(run);
    EXPECT_EQ(error.rfind("  ERROR: ", 0), 0u) << DescribeScreen(run.console);
    EXPECT_NE(error.find("IGM.TMP"), std::string::npos) << error;
    EXPECT_NE(error.find("directory"), std::string::npos) << error;  // the system's reason
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), OTHER_MODULE);
    EXPECT_FALSE(FileExists(maz.dir, "maz/SHADELOG.DAT"));
    ASSERT_TRUE(BackToMenu(run));

    // A link planted in place of the log is replaced by the log, never followed to its target.
    std::filesystem::remove(maz.dir.path + "/maz/IGM.TMP");
    ASSERT_EQ(symlink("missing", (maz.dir.path + "/maz/SHADELOG.DAT").c_str()), 0);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), OTHER_MODULE + SetupEntryLines("/bbs/gsd/"));
    EXPECT_EQ(ReadFile(maz.dir, "maz/SHADELOG.DAT"), SetupShadeLogHeading());
    EXPECT_FALSE(std::filesystem::is_symlink(maz.dir.path + "/maz/SHADELOG.DAT"));
    EXPECT_FALSE(FileExists(maz.dir, "maz/missing"));
    ASSERT_TRUE(BackToMenu(run));
}

// Run by root (as a sysop may), the install keeps the list's owner, group and mode, and gives the
// new log the owner and group of its directory, so the board's user can go on writing both.
TEST(SetupInstall, AsRootLeavesTheFilesToTheBoardsUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
    constexpr uid_t BBS_USER = 4242;  // ids no account has: the test needs none
    constexpr gid_t BBS_GROUP = 4343;
    MazoriaDir maz;
    const std::string mazoria = maz.dir.path + "/maz";
    WriteFile(maz.dir, "maz/IGM.DAT", OTHER_MODULE);
    ASSERT_EQ(chown(mazoria.c_str(), BBS_USER, BBS_GROUP), 0);
    ASSERT_EQ(chown((mazoria + "/IGM.DAT").c_str(), BBS_USER, BBS_GROUP), 0);
    ASSERT_EQ(chmod((mazoria + "/IGM.DAT").c_str(), 0660), 0);
    Session run = StartSetup(maz.dir);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), OTHER_MODULE + SetupEntryLines("/bbs/gsd/"));

    struct stat list, log;
    ASSERT_EQ(lstat((mazoria + "/IGM.DAT").c_str(), &list), 0);
    ASSERT_EQ(lstat((mazoria + "/SHADELOG.DAT").c_str(), &log), 0);
    EXPECT_EQ(list.st_uid, BBS_USER);
    EXPECT_EQ(list.st_gid, BBS_GROUP);
    EXPECT_EQ(list.st_mode & 07777, 0660u);
    EXPECT_EQ(log.st_uid, BBS_USER);
    EXPECT_EQ(log.st_gid, BBS_GROUP);
    const mode_t mask = umask(0);  // the harness starts the program with the test's umask
    umask(mask);
    EXPECT_EQ(log.st_mode & 07777, 0666u & ~mask);
}

// A directory named SHADELOG.DAT is no log: the install must not report success without one.
TEST(SetupErrors, ADirectoryInPlaceOfTheLogIsNamedOnTheErrorScreen) {
    MazoriaDir maz;
    std::filesystem::create_directory(maz.dir.path + "/maz/SHADELOG.DAT");
    Session run = StartSetup(maz.dir);
    std::string error = InstallAndReadFirstRow(run);
    EXPECT_EQ(error.rfind("  ERROR: ", 0), 0u) << DescribeScreen(run.console);
    EXPECT_NE(error.find("SHADELOG.DAT"), std::string::npos) << error;
    EXPECT_EQ(CountOnScreen(run.console, INSTALLED), 0);
    EXPECT_EQ(ReadFile(maz.dir, "maz/IGM.DAT"), SetupEntryLines("/bbs/gsd/"));
    ASSERT_TRUE(BackToMenu(run));
}

}  // namespace
