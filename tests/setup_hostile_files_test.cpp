// gravden-setup against what a hostile owner of the Mazoria directory (or a fault) may put at
// IGM.DAT: links, FIFOs, devices, a list without end; and root's work in another user's directory.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"

namespace {

namespace fs = std::filesystem;

const char* OTHER_MODULE = "`%O`7ther `%M`7odule\r\nC:\\OTHER\\OTHER.EXE N*\r\n";
const char* SECRET = "root:$y$j9T$only-root-may-read-this:19000:0:99999:7:::\n";

std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename());
    return names;
}

// Confirms the action and waits for the error screen; its first two rows.
std::string ErrorRows(Session& run, std::string_view itemKey) {
    if (!EnterPaths(run, itemKey, "maz/", "gsd/")) return {};
    TypeKeys(run, CONSOLE, "Y");
    if (!WaitForText(run, CONSOLE, "Press <enter> to continue:")) return DescribeScreen(run.console);
    return RowText(run.console, 1) + "|" + RowText(run.console, 2);
}

struct HostileCase {
    const char* name;
    std::function<bool(const std::string& mazoria)> plant;  // false: the machine cannot stage it
    std::string error;                                      // rows 1 and 2 of the error screen
};

// Nothing that is no regular file is read, followed or waited on: each is named on the error
// screen with what it is, both for an install and for an uninstall, and stays as it was.
TEST(SetupHostileFiles, WhatIsNoRegularListIsNamedAndLeftAlone) {
    const HostileCase cases[] = {
        {"a FIFO, which would hold the open forever",
         [](const std::string& m) { return mkfifo((m + "/IGM.DAT").c_str(), 0666) == 0; },
         "  ERROR: maz: open IGM.DAT: is a FIFO (named pipe), not a regular file|"},
        {"a link to /dev/zero, which never ends",
         [](const std::string& m) { return symlink("/dev/zero", (m + "/IGM.DAT").c_str()) == 0; },
         "  ERROR: maz: open IGM.DAT: is a symbolic link, not a regular file|"},
        {"a link in lower case to a file of root's",
         [](const std::string& m) { return symlink("../secret", (m + "/igm.dat").c_str()) == 0; },
         "  ERROR: maz: open igm.dat: is a symbolic link, not a regular file|"},
        {"a directory", [](const std::string& m) { return mkdir((m + "/IGM.DAT").c_str(), 0755) == 0; },
         "  ERROR: maz: open IGM.DAT: is a directory, not a regular file|"},
        {"a device",
         [](const std::string& m) {
             return geteuid() == 0 && mknod((m + "/IGM.DAT").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
         },
         "  ERROR: maz: open IGM.DAT: is a character device, not a regular file|"},
        {"a list far longer than any real one",
         [](const std::string& m) {
             std::ofstream(m + "/IGM.DAT") << OTHER_MODULE;
             return truncate((m + "/IGM.DAT").c_str(), 17 << 20) == 0;  // sparse: no disk is filled
         },
         "  ERROR: maz: read IGM.DAT: longer than 16777216 bytes, so the file is damaged|"},
    };
    for (const char* action : {"a", "b"}) {
        for (const HostileCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (action[0] == 'a' ? ", install" : ", uninstall"));
            BoardDir dir;
            const std::string mazoria = dir.path + "/maz";
            fs::create_directory(mazoria);
            WriteFile(dir, "secret", SECRET);
            chmod((dir.path + "/secret").c_str(), 0600);
            if (!c.plant(mazoria)) {
                std::printf("skipped: %s cannot be staged here\n", c.name);
                continue;
            }
            const std::set<std::string> before = NamesIn(mazoria);
            Session run = StartSetup(dir);
            EXPECT_EQ(ErrorRows(run, action), c.error);
            EXPECT_EQ(NamesIn(mazoria), before);
            EXPECT_EQ(CountOnScreen(run.console, "root:"), 0);
            // The host may end setup at the pause, as at every other wait.
            SendSignal(run, SIGTERM);
            ExitResult end = WaitForExit(run);
            EXPECT_TRUE(end.exited);
            EXPECT_EQ(end.status, 0);
        }
    }
}

// The account root's setup works for in these tests, or null when the machine cannot stage one.
const passwd* OtherUser() {
    if (geteuid() != 0) return nullptr;
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr && nobody->pw_uid != 0 ? nobody : nullptr;
}

// A Mazoria directory that another user owns, in the board directory.
std::string OthersMazoriaDir(const BoardDir& dir, const passwd* owner) {
    const std::string mazoria = dir.path + "/maz";
    fs::create_directory(mazoria);
    EXPECT_EQ(chown(mazoria.c_str(), owner->pw_uid, owner->pw_gid), 0);
    return mazoria;
}

// The owner of the Mazoria directory links IGM.DAT to a file only root may read: root's setup
// hands out no copy of it, neither by the symbolic link nor by a hard link, which the kernel lets
// through only as far as the owner could read it.
TEST(SetupAsRoot, InAnotherUsersDirectoryCopiesNothingTheOwnerCouldNotRead) {
    const passwd* owner = OtherUser();
    if (owner == nullptr) GTEST_SKIP() << "needs root and the account nobody to stage another owner";
    struct LinkCase {
        const char* name;
        bool hard;
        std::string error;
    };
    const LinkCase cases[] = {
        {"symbolic link", false, "  ERROR: maz: open IGM.DAT: is a symbolic link, not a regular file|"},
        {"hard link", true, "  ERROR: maz: open IGM.DAT: Permission denied|"},
    };
    for (const char* action : {"a", "b"}) {
        for (const LinkCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (action[0] == 'a' ? ", install" : ", uninstall"));
            BoardDir dir;
            const std::string mazoria = OthersMazoriaDir(dir, owner);
            const std::string secret = dir.path + "/shadow";
            WriteFile(dir, "shadow", SECRET);
            ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
            const std::string list = mazoria + "/IGM.DAT";
            ASSERT_EQ(c.hard ? link(secret.c_str(), list.c_str()) : symlink(secret.c_str(), list.c_str()), 0);
            Session run = StartSetup(dir);
            EXPECT_EQ(ErrorRows(run, action), c.error);
            EXPECT_EQ(NamesIn(mazoria), std::set<std::string>{"IGM.DAT"});
            EXPECT_EQ(ReadFile(dir, "shadow"), SECRET);
            struct stat now {};
            ASSERT_EQ(lstat(list.c_str(), &now), 0);
            EXPECT_EQ(S_ISLNK(now.st_mode), !c.hard);
            if (c.hard) {
                EXPECT_EQ(now.st_nlink, 2u);  // still the secret itself, not a copy
            }
            ASSERT_TRUE(BackToMenu(run));
        }
    }
}

// Root's install into a directory another user owns works as that user: the list keeps its owner,
// group and mode; the new log and the module's link are the owner's, as if the owner had run it.
TEST(SetupAsRoot, InstallsIntoAnotherUsersDirectoryAsThatUser) {
    const passwd* owner = OtherUser();
    if (owner == nullptr) GTEST_SKIP() << "needs root and the account nobody to stage another owner";
    BoardDir dir;
    const std::string mazoria = OthersMazoriaDir(dir, owner);
    const std::string gsd = dir.path + "/gsd";
    fs::create_directory(gsd);
    ASSERT_EQ(chown(gsd.c_str(), owner->pw_uid, owner->pw_gid), 0);
    WriteFile(dir, "maz/IGM.DAT", OTHER_MODULE);
    ASSERT_EQ(chown((mazoria + "/IGM.DAT").c_str(), owner->pw_uid, owner->pw_gid), 0);
    ASSERT_EQ(chmod((mazoria + "/IGM.DAT").c_str(), 0640), 0);
    Session run = StartSetup(dir);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_TRUE(ScreenHolds(run.console, "     -- Grave Shade's Den IGM is now installed. --"))
        << DescribeScreen(run.console);
    EXPECT_EQ(ReadFile(dir, "maz/IGM.DAT"), OTHER_MODULE + SetupEntryLines("gsd/"));
    EXPECT_EQ(NamesIn(mazoria), (std::set<std::string>{"IGM.DAT", "SHADELOG.DAT"}));
    struct stat list {
    }, log{}, exe{};
    ASSERT_EQ(lstat((mazoria + "/IGM.DAT").c_str(), &list), 0);
    ASSERT_EQ(lstat((mazoria + "/SHADELOG.DAT").c_str(), &log), 0);
    ASSERT_EQ(lstat((gsd + "/GRAVDEN.EXE").c_str(), &exe), 0);
    EXPECT_EQ(list.st_uid, owner->pw_uid);
    EXPECT_EQ(list.st_gid, owner->pw_gid);
    EXPECT_EQ(list.st_mode & 07777, 0640u);
    EXPECT_EQ(log.st_uid, owner->pw_uid);
    EXPECT_EQ(log.st_gid, owner->pw_gid);
    EXPECT_TRUE(S_ISLNK(exe.st_mode));
    EXPECT_EQ(exe.st_uid, owner->pw_uid);
    ASSERT_TRUE(BackToMenu(run));

    // Root's own identity came back: the uninstall, and setup itself, go on as before.
    RunAction(run, "b", "maz/");
    EXPECT_EQ(ReadFile(dir, "maz/IGM.DAT"), OTHER_MODULE);
    ASSERT_EQ(lstat((mazoria + "/IGM.DAT").c_str(), &list), 0);
    EXPECT_EQ(list.st_uid, owner->pw_uid);
    EXPECT_EQ(list.st_mode & 07777, 0640u);
}

// The owner of the Mazoria directory writes MAZORIA.CFG, whose record 6 names the data directory:
// root makes the log there only where that owner could, never in a directory of root's.
TEST(SetupAsRoot, MakesTheDataDirectorysLogOnlyWhereTheConfigurationsOwnerCould) {
    const passwd* owner = OtherUser();
    if (owner == nullptr) GTEST_SKIP() << "needs root and the account nobody to stage another owner";
    BoardDir dir;
    OthersMazoriaDir(dir, owner);
    const std::string roots = dir.path + "/roots";
    fs::create_directory(roots);
    ASSERT_EQ(chmod(roots.c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);  // so that nobody may look into it at all
    std::string config;
    for (int record = 1; record <= 6; ++record) {
        const std::string value = record == 6 ? roots + "/" : "record " + std::to_string(record);
        config += value + std::string(80 - value.size(), ' ');
    }
    WriteFile(dir, "maz/MAZORIA.CFG", config);
    Session run = StartSetup(dir);
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_TRUE(ScreenHolds(run.console, "     -- SHADELOG.DAT is not made in the data directory: "))
        << DescribeScreen(run.console);
    std::string all = ScreenText(run.console);
    all.erase(std::remove(all.begin(), all.end(), '\n'), all.end());  // the long line wraps
    EXPECT_NE(all.find("roots: create SHADELOG.DAT."), std::string::npos) << DescribeScreen(run.console);
    EXPECT_NE(all.find(": Permission denied. --"), std::string::npos) << DescribeScreen(run.console);
    EXPECT_TRUE(NamesIn(roots).empty());
    EXPECT_EQ(ReadFile(dir, "maz/SHADELOG.DAT"), SetupShadeLogHeading());
    ASSERT_TRUE(BackToMenu(run));
}

}  // namespace
