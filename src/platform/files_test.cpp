#include "platform/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/fault.h"
#include "platform/temporary_directory.h"
#include "platform/text_file.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    std::string path;
    TempDir() {
        path = MakeTemporaryDirectory("files");
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

TEST(LocatePath, BackslashesAreSeparatorsAndMissingNamesMatchInAnyCase) {
    TempDir dir;
    fs::create_directory(dir / "Data");
    WriteWholeFile(dir / "Data/STUFF.DAT", "x");
    WriteWholeFile(dir / "Data/Stuff.Dat.bak", "y");

    struct Case {
        std::string written;
        std::string located;
    };
    const Case cases[] = {
        {dir.path + "\\Data\\STUFF.DAT", dir / "Data/STUFF.DAT"},  // as written, backslashes
        {dir.path + "\\data\\Stuff.Dat", dir / "Data/STUFF.DAT"},  // every component in another case
        {dir.path + "/DATA/stuff.dat", dir / "Data/STUFF.DAT"},    //
        {dir.path + "/Data/NEWS.TXT", dir / "Data/NEWS.TXT"},      // a new file keeps its written name
        {dir.path + "/data/NEW/FILE", dir / "Data/NEW/FILE"},      // below a missing directory: as written
        {dir.path + "/Data/", dir / "Data/"},                      // a prefix ending in a separator
        {dir.path + "/DATA/../Data/Stuff.DAT", dir / "Data/../Data/STUFF.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocatePath(c.written), c.located) << c.written;
}

TEST(LocatePath, RelativePathsAreLookedUpInTheCurrentDirectory) {
    TempDir dir;
    WriteWholeFile(dir / "MODEM.CFG", "x");
    std::string before = fs::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    EXPECT_EQ(LocatePath("modem.cfg"), "MODEM.CFG");
    EXPECT_EQ(LocatePath(".\\Modem.Cfg"), "./MODEM.CFG");
    EXPECT_EQ(LocatePath("TimeLeft.3"), "TimeLeft.3");
    EXPECT_TRUE(FileExists("Modem.cfg"));
    EXPECT_EQ(ReadWholeFile("modem.CFG"), "x");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(Records, ReadAndWriteByNumberIncludingAShortLastRecord) {
    TempDir dir;
    WriteWholeFile(dir / "R.DAT", "aaaabbbbcc");
    FileHandle file = OpenForUpdate(dir / "r.dat");
    EXPECT_EQ(ReadRecord(file, 1, 4), "aaaa");
    EXPECT_EQ(ReadRecord(file, 2, 4), "bbbb");
    EXPECT_EQ(ReadRecord(file, 3, 4), "cc");  // short last record comes back short
    EXPECT_EQ(ReadRecord(file, 4, 4), "");    // past the end: nothing
    EXPECT_THROW(ReadRecord(file, 0, 4), RuntimeFault);

    WriteRecord(file, 2, "BBBB");
    WriteRecord(file, 3, "CCCC");  // completes the short record
    WriteRecord(file, 5, "EEEE");  // past the end: a hole of zero bytes before it
    CloseFile(file);
    EXPECT_EQ(ReadWholeFile(dir / "R.DAT"), std::string("aaaaBBBBCCCC\0\0\0\0EEEE", 20));
}

TEST(Files, FailuresRaiseFaultsWithTheSystemsReason) {
    TempDir dir;
    try {
        OpenForReading(dir / "MISSING.DAT");
        FAIL() << "no fault";
    } catch (const RuntimeFault& fault) {
        EXPECT_NE(std::string(fault.what()).find("MISSING.DAT: No such file or directory"), std::string::npos)
            << fault.what();
    }
    EXPECT_THROW(OpenForUpdate(dir / "MISSING.DAT"), RuntimeFault);
    EXPECT_THROW(ReadWholeFile(dir / "MISSING.DAT"), RuntimeFault);
    EXPECT_THROW(DeleteFile(dir / "MISSING.DAT"), RuntimeFault);
    EXPECT_THROW(RenameFile(dir / "MISSING.DAT", dir / "X"), RuntimeFault);
    EXPECT_THROW(AppendToFile(dir / "NO/SUCH/DIR/LOG", "x"), RuntimeFault);
    EXPECT_THROW(WriteWholeFile(dir / "NO/SUCH/DIR/FILE", "x"), RuntimeFault);

    WriteWholeFile(dir / "RO.DAT", "x");
    FileHandle file = OpenForReading(dir / "RO.DAT");
    EXPECT_THROW(WriteRecord(file, 1, "y"), RuntimeFault);  // opened for reading only
}

// The fault's text for an operation, or "" when it raised none.
std::string FaultOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const RuntimeFault& fault) {
        return fault.what();
    }
    return "";
}

// Every open refuses what is no regular file, at once and by name; a FIFO is never waited on.
TEST(Files, OnlyRegularFilesAreOpened) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0666), 0);
    ASSERT_EQ(mkdir((dir / "DIR").c_str(), 0777), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "DEVICE").c_str()), 0);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO", "is a FIFO (named pipe), not a regular file"},
        {"DIR", "is a directory, not a regular file"},
        {"DEVICE", "is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        const std::string expected = path + ": " + c.reason;
        const std::function<void()> operations[] = {
            [&] { OpenForReading(path); },      [&] { OpenForUpdate(path); },
            [&] { ReadWholeFile(path); },       [&] { ReadSmallFile(path); },
            [&] { AppendToFile(path, "x"); },   [&] { TouchForAppend(path); },
            [&] { WriteWholeFile(path, "x"); },
        };
        for (const auto& operation : operations)
            EXPECT_NE(FaultOf(operation).find(expected), std::string::npos) << FaultOf(operation);
    }
}

// A name with a NUL byte names no file: the system would open the part before the NUL, which may
// be another file. It is refused, and the fault shows the NUL as ^@ rather than ending there.
TEST(Files, ANameWithANulByteIsRefused) {
    TempDir dir;
    WriteWholeFile(dir / "PLAYERS.DAT", "records");
    const std::string name = dir / "PLAYERS.DAT" + std::string(1, '\0') + "NAMELIST.DAT";
    const std::string expected = dir / "PLAYERS.DAT^@NAMELIST.DAT: the name holds a NUL byte";
    const std::function<void()> operations[] = {
        [&] { OpenForReading(name); },   [&] { ReadSmallFile(name); }, [&] { AppendToFile(name, "x"); },
        [&] { ReplaceFile(name, "x"); }, [&] { DeleteFile(name); },
    };
    for (const auto& operation : operations)
        EXPECT_NE(FaultOf(operation).find(expected), std::string::npos) << FaultOf(operation);
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(ReadWholeFile(dir / "PLAYERS.DAT"), "records");
}

// A small file is read whole up to its bound; one byte more and it is damaged.
TEST(Files, SmallFilesAreReadUpToTheirBound) {
    TempDir dir;
    WriteWholeFile(dir / "MODEM.1", std::string(100, 'm'));
    EXPECT_EQ(ReadSmallFile(dir / "MODEM.1", 100), std::string(100, 'm'));
    EXPECT_EQ(FaultOf([&] { ReadSmallFile(dir / "MODEM.1", 99); }),
              "read " + (dir / "MODEM.1") + ": longer than 99 bytes, so the file is damaged");
    // A sparse file of a gigabyte costs no more than the bound.
    ASSERT_EQ(truncate((dir / "MODEM.1").c_str(), 1LL << 30), 0);
    EXPECT_NE(FaultOf([&] { ReadSmallFile(dir / "MODEM.1"); }).find("damaged"), std::string::npos);
}

// Where the caller asks for it, a link at the name is refused rather than followed.
TEST(Files, ALinkIsRefusedWhereTheCallerAsks) {
    TempDir dir;
    WriteWholeFile(dir / "REAL.DAT", "real");
    ASSERT_EQ(symlink("REAL.DAT", (dir / "LINK.DAT").c_str()), 0);
    EXPECT_EQ(ReadSmallFile(dir / "LINK.DAT"), "real");
    const std::string refused = dir / "LINK.DAT" + ": is a symbolic link, not a regular file";
    EXPECT_NE(FaultOf([&] { ReadSmallFile(dir / "LINK.DAT", SMALL_FILE_BOUND, REFUSE_LINK); }).find(refused),
              std::string::npos);
    EXPECT_NE(FaultOf([&] { OpenForReading(dir / "LINK.DAT", REFUSE_LINK); }).find(refused),
              std::string::npos);
    EXPECT_NE(FaultOf([&] { OpenForUpdate(dir / "LINK.DAT", REFUSE_LINK); }).find(refused),
              std::string::npos);
    EXPECT_EQ(ReadSmallFile(dir / "REAL.DAT", SMALL_FILE_BOUND, REFUSE_LINK), "real");
}

TEST(Files, WholeFilesRenameDeleteAndTouch) {
    TempDir dir;
    WriteWholeFile(dir / "A.TXT", "first\r\n");
    WriteWholeFile(dir / "a.txt", "second\r\n", true);  // located onto A.TXT and truncated
    EXPECT_EQ(ReadWholeFile(dir / "A.TXT"), "second\r\n");
    EXPECT_FALSE(fs::exists(dir / "a.txt"));

    WriteWholeFile(dir / "B.TXT", "old");
    RenameFile(dir / "a.txt", dir / "b.txt");  // replaces the existing target
    EXPECT_FALSE(FileExists(dir / "A.TXT"));
    EXPECT_EQ(ReadWholeFile(dir / "B.TXT"), "second\r\n");

    TouchForAppend(dir / "NEW.LOG");
    EXPECT_EQ(ReadWholeFile(dir / "NEW.LOG"), "");
    TouchForAppend(dir / "b.TXT");  // an existing file is left as it is
    EXPECT_EQ(ReadWholeFile(dir / "B.TXT"), "second\r\n");
    DeleteFile(dir / "B.txt");
    EXPECT_FALSE(FileExists(dir / "B.TXT"));

    struct stat info;
    ASSERT_EQ(stat((dir / "NEW.LOG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0644, 0644u);
}

// Files other nodes share are created with the permissions the sysop's umask leaves, so a node that
// runs as another user of the board's group can append to a news file a first node created.
TEST(Files, CreatedFilesTakeTheirPermissionsFromTheUmask) {
    TempDir dir;
    const mode_t previous = umask(002);
    AppendToFile(dir / "NEWS.ASC", "line\r\n");
    TouchForAppend(dir / "SHADELOG.DAT");
    WriteWholeFile(dir / "TimeLeft.1", " 1 \r\n 0 \r\n");
    umask(previous);
    for (const char* name : {"NEWS.ASC", "SHADELOG.DAT", "TimeLeft.1"}) {
        struct stat info;
        ASSERT_EQ(stat((dir / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0664u) << name;
    }
}

bool IsRegular(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

Ownership OwnershipOf(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

void ExpectOwnership(const std::string& path, Ownership expected) {
    Ownership found = OwnershipOf(path);
    EXPECT_EQ(found.owner, expected.owner) << path;
    EXPECT_EQ(found.group, expected.group) << path;
    EXPECT_EQ(found.mode, expected.mode) << std::oct << path;
}

// A link planted where a temporary is made, or in place of the file replaced, is never followed:
// what it points to stays as it was, and the file replaced is a regular file afterwards.
TEST(ReplaceFile, NeverFollowsAPlantedLink) {
    struct Case {
        const char* name;
        const char* target;     // the file replaced
        const char* temporary;  // the fixed temporary, or "" for one of its own name
        const char* planted;    // where the link is planted
    };
    const Case cases[] = {
        {"at the list's fixed temporary", "IGM.DAT", "IGM.TMP", "IGM.TMP"},
        {"at the fixed temporary, in another case", "IGM.DAT", "IGM.TMP", "igm.tmp"},
        {"at the time file's old temporary name", "TimeLeft.1", "", "TimeLeft.1.TMP"},
        {"in place of the file replaced", "IGM.DAT", "IGM.TMP", "IGM.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteWholeFile(dir / "victim", "precious\n");
        if (std::string(c.planted) != c.target) WriteWholeFile(dir / c.target, "old\r\n");
        ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / c.planted).c_str()), 0);
        ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);

        ReplaceFile(dir / c.target, "new\r\n", c.temporary[0] ? dir / c.temporary : "");
        EXPECT_EQ(ReadWholeFile(dir / "victim"), "precious\n");
        EXPECT_TRUE(IsRegular(dir / c.target));
        EXPECT_EQ(ReadWholeFile(dir / c.target), "new\r\n");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        // Nothing is left beside the file but what was there: a link at a fixed temporary's name
        // is removed, one at any other name stays.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path))
            names.insert(entry.path().filename());
        std::set<std::string> expected = {"victim", "dangling", c.target};
        if (c.temporary[0] == '\0') expected.insert(c.planted);
        EXPECT_EQ(names, expected);
    }

    // A dangling link at the fixed temporary: removed, and nothing made where it pointed.
    TempDir dir;
    ASSERT_EQ(symlink((dir / "made-through-the-link").c_str(), (dir / "IGM.TMP").c_str()), 0);
    ReplaceFile(dir / "IGM.DAT", "new\r\n", dir / "IGM.TMP");
    EXPECT_FALSE(fs::exists(dir / "made-through-the-link"));
    EXPECT_FALSE(fs::exists(dir / "IGM.TMP"));
    EXPECT_EQ(ReadWholeFile(dir / "IGM.DAT"), "new\r\n");
}

// The replacement keeps the old file's mode; a missing file is made with what the umask leaves,
// and a stale fixed temporary is emptied, not appended to.
TEST(ReplaceFile, KeepsTheOldModeAndMakesAMissingFile) {
    TempDir dir;
    WriteWholeFile(dir / "IGM.DAT", "old\r\n");
    ASSERT_EQ(chmod((dir / "IGM.DAT").c_str(), 0604), 0);
    WriteWholeFile(dir / "IGM.TMP", "stale, longer than the new list\r\n");
    ReplaceFile(dir / "igm.dat", "new\r\n", dir / "igm.tmp");
    EXPECT_EQ(ReadWholeFile(dir / "IGM.DAT"), "new\r\n");
    EXPECT_EQ(OwnershipOf(dir / "IGM.DAT").mode, 0604u);
    EXPECT_FALSE(fs::exists(dir / "IGM.TMP"));

    const mode_t previous = umask(026);
    ReplaceFile(dir / "TimeLeft.4", " 1 \r\n 2 \r\n");
    umask(previous);
    EXPECT_EQ(ReadWholeFile(dir / "TimeLeft.4"), " 1 \r\n 2 \r\n");
    EXPECT_EQ(OwnershipOf(dir / "TimeLeft.4").mode, 0640u);

    EXPECT_THROW(ReplaceFile(dir / "NO/SUCH/DIR/FILE", "x"), RuntimeFault);
    fs::create_directory(dir / "SHADELOG.DAT");
    EXPECT_THROW(ReplaceFile(dir / "SHADELOG.DAT", "x"), RuntimeFault);  // a directory is not replaced
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);
}

// Ids no account on the machine has, so the test needs none.
constexpr uid_t BBS_USER = 4242;
constexpr gid_t BBS_GROUP = 4343;
constexpr uid_t OTHER_USER = 4244;
constexpr gid_t OTHER_GROUP = 4345;

// Run by root (as CI does), a new shared file gets the owner and group of its directory, and a file
// replaced keeps its own.
TEST(SharedFiles, MadeByRootBelongToTheDirectorysOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    TempDir dir;
    ASSERT_EQ(chown(dir.path.c_str(), BBS_USER, BBS_GROUP), 0);
    WriteWholeFile(dir / "IGM.DAT", "old\r\n");
    ASSERT_EQ(chown((dir / "IGM.DAT").c_str(), OTHER_USER, OTHER_GROUP), 0);
    ASSERT_EQ(chmod((dir / "IGM.DAT").c_str(), 0660), 0);

    const mode_t previous = umask(027);
    AppendToFile(dir / "NEWS.ASC", "line\r\n");
    TouchForAppend(dir / "SHADELOG.DAT");
    ReplaceFile(dir / "TimeLeft.1", " 1 \r\n 0 \r\n");
    ReplaceFile(dir / "IGM.DAT", "new\r\n", dir / "IGM.TMP");
    umask(previous);
    for (const char* name : {"NEWS.ASC", "SHADELOG.DAT", "TimeLeft.1"})
        ExpectOwnership(dir / name, {BBS_USER, BBS_GROUP, 0640});
    ExpectOwnership(dir / "IGM.DAT", {OTHER_USER, OTHER_GROUP, 0660});

    // Appending to a file that exists changes nothing about it.
    AppendToFile(dir / "IGM.DAT", "more\r\n");
    ExpectOwnership(dir / "IGM.DAT", {OTHER_USER, OTHER_GROUP, 0660});
}

// Run by the board's user, a new shared file is that user's, in the directory's group (of which
// the user is a member, though not of it by default); a file replaced keeps its group.
TEST(SharedFiles, MadeByAMemberOfTheBoardsGroupTakeThatGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a throwaway user";
    TempDir dir;
    ASSERT_EQ(chown(dir.path.c_str(), 0, BBS_GROUP), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0770), 0);
    WriteWholeFile(dir / "IGM.DAT", "old\r\n");
    ASSERT_EQ(chown((dir / "IGM.DAT").c_str(), OTHER_USER, BBS_GROUP), 0);
    ASSERT_EQ(chmod((dir / "IGM.DAT").c_str(), 0660), 0);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const gid_t groups[] = {BBS_GROUP};
        if (setgroups(1, groups) != 0 || setgid(BBS_USER) != 0 || setuid(BBS_USER) != 0) _exit(2);
        umask(002);
        try {
            AppendToFile(dir / "NEWS.ASC", "line\r\n");
            ReplaceFile(dir / "TimeLeft.1", " 1 \r\n 0 \r\n");
            ReplaceFile(dir / "IGM.DAT", "new\r\n", dir / "IGM.TMP");
        } catch (const RuntimeFault&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectOwnership(dir / "NEWS.ASC", {BBS_USER, BBS_GROUP, 0664});
    ExpectOwnership(dir / "TimeLeft.1", {BBS_USER, BBS_GROUP, 0664});
    ExpectOwnership(dir / "IGM.DAT", {BBS_USER, BBS_GROUP, 0660});  // only root may keep the owner
    EXPECT_EQ(ReadWholeFile(dir / "IGM.DAT"), "new\r\n");
}

// A node's user that may write its time file but not the directory it lies in: the file is
// rewritten in place, keeping its owner and mode; a link at the name is never written through.
TEST(ReplaceOrRewriteFile, RewritesInPlaceWhereNoTemporaryCanBeMade) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a throwaway user";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);  // root's: no one else may create a file here
    WriteWholeFile(dir / "TimeLeft.1", " 30 \r\n 0 \r\n");
    ASSERT_EQ(chown((dir / "TimeLeft.1").c_str(), BBS_USER, BBS_GROUP), 0);
    ASSERT_EQ(chmod((dir / "TimeLeft.1").c_str(), 0640), 0);
    WriteWholeFile(dir / "OTHER", "not the time file");
    ASSERT_EQ(chown((dir / "OTHER").c_str(), BBS_USER, BBS_GROUP), 0);
    ASSERT_EQ(symlink("OTHER", (dir / "TimeLeft.2").c_str()), 0);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(BBS_GROUP) != 0 || setuid(BBS_USER) != 0) _exit(2);
        try {
            ReplaceOrRewriteFile(dir / "TimeLeft.1", " 4 \r\n 9 \r\n");
        } catch (const RuntimeFault&) {
            _exit(1);
        }
        try {
            ReplaceOrRewriteFile(dir / "TimeLeft.2", " 4 \r\n 9 \r\n");
            _exit(3);
        } catch (const RuntimeFault& fault) {
            if (std::string(fault.what()).find("is a symbolic link") == std::string::npos) _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadWholeFile(dir / "TimeLeft.1"), " 4 \r\n 9 \r\n");
    ExpectOwnership(dir / "TimeLeft.1", {BBS_USER, BBS_GROUP, 0640});
    EXPECT_EQ(ReadWholeFile(dir / "OTHER"), "not the time file");
    EXPECT_EQ(std::set<std::string>({"OTHER", "TimeLeft.1", "TimeLeft.2"}), [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path))
            names.insert(entry.path().filename());
        return names;
    }());
}

// Several processes append lines of different lengths at once: every line arrives whole, none is
// lost, none is mixed with another.
TEST(Files, AppendFromSeveralProcessesLosesAndMixesNothing) {
    TempDir dir;
    const std::string log = dir / "SHADELOG.DAT";
    constexpr int WRITERS = 6;
    constexpr int LINES = 300;
    for (int w = 0; w < WRITERS; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < LINES; ++i) {
                std::string line = "node " + std::to_string(w) + " line " + std::to_string(i) + " " +
                                   std::string(static_cast<size_t>(1 + (i * 37 + w) % 900), 'a' + w) + "\r\n";
                AppendToFile(log, line);
            }
            _exit(0);
        }
    }
    for (int w = 0; w < WRITERS; ++w) {
        int status = 0;
        wait(&status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string bytes = ReadWholeFile(log);
    std::map<int, int> nextLine;
    int count = 0;
    size_t total = 0;
    for (const std::string& line : SplitLines(bytes)) {
        int w = -1, i = -1, consumed = 0;
        ASSERT_EQ(sscanf(line.c_str(), "node %d line %d %n", &w, &i, &consumed), 2) << line;
        std::string expected(static_cast<size_t>(1 + (i * 37 + w) % 900), 'a' + w);
        ASSERT_EQ(line.substr(static_cast<size_t>(consumed)), expected) << "mixed line of node " << w;
        ASSERT_EQ(nextLine[w]++, i) << "lines of one node out of order";
        ++count;
        total += line.size() + 2;
    }
    EXPECT_EQ(count, WRITERS * LINES);
    EXPECT_EQ(total, bytes.size());  // every line ended by CR LF, nothing between the lines
}

}  // namespace
