#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/fault.h"
#include "platform/text_file.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    std::string path;
    TempDir() {
        char pattern[] = "/tmp/gravden-files-XXXXXX";
        path = mkdtemp(pattern);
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
