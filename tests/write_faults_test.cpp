// Writes that fail half-way (a full disk, a failing device, a file or directory the program may not
// write): no file is left torn. A record is its old or its new bytes, an appended line is there
// whole or not at all, a replaced file is the old one or the new one, and no temporary is left.
// The faults come from the fault shim, one chosen call at a time, and, run by root, from a real
// full file system.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct WriterResult {
    int status = -1;     // the exit status; 0 when the operation succeeded
    std::string output;  // the fault's text
};

// Runs file_writer with the arguments, under the fault shim when `faults` is not empty.
WriterResult RunWriter(const std::vector<std::string>& arguments, const std::string& faults = "") {
    std::vector<std::string> words = {GRAVDEN_FILE_WRITER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    if (!faults.empty()) {
        environment.push_back(std::string("LD_PRELOAD=") + GRAVDEN_FAULT_SHIM);
        environment.push_back("GRAVDEN_FAULTS=" + faults);
    }
    std::vector<char*> argv, envp;
    for (std::string& word : words)
        argv.push_back(word.data());
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    WriterResult result;
    char block[512];
    for (ssize_t n; (n = read(out[0], block, sizeof block)) > 0;)
        result.output.append(block, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename());
    return names;
}

const std::string RECORDS = "aaaabbbbcc";  // two 4-byte records and a short third
const std::string NEWS = "old line\r\n";
const std::string LIST = "old list\r\n";
const std::string TIME = " 5 \r\n 0 \r\n";

struct WriteFault {
    const char* name;
    const char* file;                // in the test's directory, holding its starting bytes
    std::vector<std::string> words;  // file_writer's operation, then its arguments after the path
    const char* faults;              // GRAVDEN_FAULTS
    std::string after;               // the file afterwards
    const char* reason;              // the system's reason in the fault, or "" when none is raised
    const char* faultPath;           // the file the fault names, when not `file`
};

void PrintTo(const WriteFault& c, std::ostream* out) {
    *out << c.name;
}

std::string StartingBytes(const std::string& file) {
    if (file == "R.DAT") return RECORDS;
    if (file == "NEWS.ASC") return NEWS;
    if (file == "IGM.DAT") return LIST;
    return TIME;
}

class WriteFaults : public ::testing::TestWithParam<WriteFault> {};

TEST_P(WriteFaults, LeaveNoFileTorn) {
    const WriteFault& c = GetParam();
    BoardDir dir;
    WriteFile(dir, c.file, StartingBytes(c.file));
    const std::string path = dir.path + "/" + c.file;
    std::vector<std::string> arguments = {c.words[0], path};
    for (size_t i = 1; i < c.words.size(); ++i)
        arguments.push_back(c.words[i] == "IGM.TMP" ? dir.path + "/IGM.TMP" : c.words[i]);

    WriterResult result = RunWriter(arguments, c.faults);
    EXPECT_EQ(ReadFile(dir, c.file), c.after);
    EXPECT_EQ(NamesIn(dir.path), std::set<std::string>{c.file});  // no temporary left behind
    if (c.reason[0] == '\0') {
        EXPECT_EQ(result.status, 0) << result.output;
        return;
    }
    EXPECT_EQ(result.status, 1) << result.output;
    const std::string named = dir.path + "/" + (c.faultPath[0] ? c.faultPath : c.file);
    EXPECT_NE(result.output.find(named), std::string::npos) << result.output;  // a temporary: with its suffix
    EXPECT_NE(result.output.find(std::string(": ") + c.reason), std::string::npos) << result.output;
}

const std::string NEW_LINES = "new line one\r\nnew line two\r\n";

INSTANTIATE_TEST_SUITE_P(Writes, WriteFaults,
                         ::testing::Values(
                             // A record saved in place.
                             WriteFault{"RecordNotWritten",
                                        "R.DAT",
                                        {"record", "2", "XXXX"},
                                        "pwrite:1:ENOSPC",
                                        RECORDS,
                                        "No space left on device",
                                        ""},
                             WriteFault{"RecordInAFileThatMayNotBeWritten",
                                        "R.DAT",
                                        {"record", "2", "XXXX"},
                                        "open:1:EACCES:R.DAT",
                                        RECORDS,
                                        "Permission denied",
                                        ""},
                             WriteFault{"RecordCutShortIsCompleted",
                                        "R.DAT",
                                        {"record", "2", "XXXX"},
                                        "pwrite:1:SHORT",
                                        "aaaaXXXXcc",
                                        "",
                                        ""},
                             WriteFault{"RecordWhoseRestFailsGetsItsOldBytesBack",
                                        "R.DAT",
                                        {"record", "2", "XXXX"},
                                        "pwrite:1:SHORT,pwrite:2:EIO",
                                        RECORDS,
                                        "Input/output error",
                                        ""},
                             WriteFault{"ShortLastRecordWhoseRestFailsKeepsItsLength",
                                        "R.DAT",
                                        {"record", "3", "CCCC"},
                                        "pwrite:1:SHORT,pwrite:2:ENOSPC",
                                        RECORDS,
                                        "No space left on device",
                                        ""},
                             // Lines appended to a shared file.
                             WriteFault{"AppendNotWritten",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "write:1:ENOSPC",
                                        NEWS,
                                        "No space left on device",
                                        ""},
                             WriteFault{"AppendOnAFailingDevice",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "write:1:EIO",
                                        NEWS,
                                        "Input/output error",
                                        ""},
                             WriteFault{"AppendToAFileThatMayNotBeWritten",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "open:1:EACCES:NEWS",
                                        NEWS,
                                        "Permission denied",
                                        ""},
                             WriteFault{"AppendCutShortIsCompleted",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "write:1:SHORT",
                                        NEWS + NEW_LINES,
                                        "",
                                        ""},
                             WriteFault{"AppendWhoseRestFailsIsCutBack",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "write:1:SHORT,write:2:ENOSPC",
                                        NEWS,
                                        "No space left on device",
                                        ""},
                             // A list replaced through its fixed temporary.
                             WriteFault{"TemporaryNotCreated",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "open:1:EACCES:IGM.TMP",
                                        LIST,
                                        "Permission denied",
                                        "IGM.TMP"},
                             WriteFault{"TemporaryNotWritten",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "write:1:ENOSPC:IGM.TMP",
                                        LIST,
                                        "No space left on device",
                                        "IGM.TMP"},
                             WriteFault{"TemporaryWhoseRestFails",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "write:1:SHORT,write:2:EIO",
                                        LIST,
                                        "Input/output error",
                                        "IGM.TMP"},
                             WriteFault{"TemporaryNotFlushed",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "fsync:1:EIO",
                                        LIST,
                                        "Input/output error",
                                        "IGM.TMP"},
                             WriteFault{"TemporaryNotRenamed",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "rename:1:EACCES",
                                        LIST,
                                        "Permission denied",
                                        ""},
                             WriteFault{"TemporaryCutShortIsCompleted",
                                        "IGM.DAT",
                                        {"replace", "new list\r\n", "IGM.TMP"},
                                        "write:1:SHORT",
                                        "new list\r\n",
                                        "",
                                        ""},
                             // The time file, replaced through a temporary of its own name.
                             WriteFault{"TimeFileNotWritten",
                                        "TimeLeft.1",
                                        {"replace", " 4 \r\n 9 \r\n"},
                                        "write:1:ENOSPC:TimeLeft.1",
                                        TIME,
                                        "No space left on device",
                                        ""},
                             WriteFault{"TimeFileInADirectoryThatMayNotBeWritten",
                                        "TimeLeft.1",
                                        {"replace", " 4 \r\n 9 \r\n"},
                                        "open:1:EACCES:TimeLeft.1",
                                        TIME,
                                        "Permission denied",
                                        ""},
                             WriteFault{"TimeFileNotRenamed",
                                        "TimeLeft.1",
                                        {"replace", " 4 \r\n 9 \r\n"},
                                        "rename:1:EIO",
                                        TIME,
                                        "Input/output error",
                                        ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setup program reports a failed write of the new list with the file and the system's reason,
// leaves the old list as it was and no IGM.TMP behind, and installs when asked again.
TEST(SetupWriteFaults, TheListStaysAsItWasUntilItsReplacementIsComplete) {
    BoardDir dir;
    fs::create_directory(dir.path + "/maz");
    WriteFile(dir, "maz/IGM.DAT", LIST);
    Session run = StartSetup(dir, {std::string("LD_PRELOAD=") + GRAVDEN_FAULT_SHIM,
                                   "GRAVDEN_FAULTS=write:1:ENOSPC:IGM.TMP,rename:1:EIO:IGM.TMP"});
    for (const char* error : {"No space left on device", "Input/output error"}) {
        SCOPED_TRACE(error);
        ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
        TypeKeys(run, CONSOLE, "Y");
        ASSERT_TRUE(WaitForText(run, CONSOLE, "Press <enter> to continue:"));
        const std::string first = RowText(run.console, 1) + RowText(run.console, 2);
        EXPECT_EQ(first.rfind("  ERROR: ", 0), 0u) << DescribeScreen(run.console);
        EXPECT_NE(first.find("IGM.TMP"), std::string::npos) << first;
        EXPECT_NE(first.find(error), std::string::npos) << first;
        EXPECT_EQ(ReadFile(dir, "maz/IGM.DAT"), LIST);
        EXPECT_EQ(NamesIn(dir.path + "/maz"), std::set<std::string>{"IGM.DAT"});
        ASSERT_TRUE(BackToMenu(run));
    }
    ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(run));
    EXPECT_EQ(ReadFile(dir, "maz/IGM.DAT"), LIST + SetupEntryLines("/bbs/gsd/"));
}

// The start-up's save of the caller's record is cut short and its rest fails; every later save
// fails. PLAYERS.DAT is left byte for byte as it was, and the program still ends with status 0.
TEST(ModuleWriteFaults, ARecordThatCannotBeSavedIsLeftAsItWas) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    BoardDir dir = MakeBoard(board);
    const std::string before = ReadFile(dir, DataFileName(board, "PLAYERS.DAT"));
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    // The third write puts the old bytes back.
    UseFaults(options, "pwrite:1:SHORT:PLAYERS.DAT,pwrite:2:ENOSPC:PLAYERS.DAT,pwrite:4+:ENOSPC:PLAYERS.DAT");
    Session run = StartGravden(dir, options);
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, DataFileName(board, "PLAYERS.DAT")), before);
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
}

// A small tmpfs of the test's own, mounted over a directory; unmounted when it goes.
struct SmallFileSystem {
    std::string path;
    bool mounted = false;
    explicit SmallFileSystem(const std::string& directory) : path(directory) {
        fs::create_directories(path);
        mounted = mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    // Fills every free block with a file of its own.
    void Fill() const {
        int fd = open((path + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'f');
        while (write(fd, byte.data(), 1) > 0) {
        }
        close(fd);
    }
};

// Run by root, on a real file system that is full: the appended bytes (more than the last block
// has room for, so the kernel takes part of them) are cut back; the replaced files stay old, also
// when the setup program replaces the list.
TEST(FullDisk, LeavesNoFileTorn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    BoardDir dir;
    SmallFileSystem disk(dir.path + "/disk");
    if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    WriteFile(dir, "disk/NEWS.ASC", NEWS);
    WriteFile(dir, "disk/IGM.DAT", LIST);
    WriteFile(dir, "disk/TimeLeft.1", TIME);
    disk.Fill();

    const std::string line = std::string(6000, 'n') + "\r\n";
    WriterResult append = RunWriter({"append", disk.path + "/NEWS.ASC", line});
    EXPECT_EQ(append.status, 1);
    EXPECT_NE(append.output.find(disk.path + "/NEWS.ASC: No space left on device"), std::string::npos)
        << append.output;
    EXPECT_EQ(ReadFile(dir, "disk/NEWS.ASC"), NEWS);

    WriterResult list = RunWriter({"replace", disk.path + "/IGM.DAT", line, disk.path + "/IGM.TMP"});
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.output.find(disk.path + "/IGM.TMP: No space left on device"), std::string::npos)
        << list.output;
    EXPECT_EQ(ReadFile(dir, "disk/IGM.DAT"), LIST);

    WriterResult time = RunWriter({"replace", disk.path + "/TimeLeft.1", " 4 \r\n 9 \r\n"});
    EXPECT_EQ(time.status, 1);
    EXPECT_NE(time.output.find("No space left on device"), std::string::npos) << time.output;
    EXPECT_EQ(ReadFile(dir, "disk/TimeLeft.1"), TIME);
    EXPECT_EQ(NamesIn(disk.path), (std::set<std::string>{"FILLER", "IGM.DAT", "NEWS.ASC", "TimeLeft.1"}));

    // The setup program on the full disk: the error screen names the new list and the reason.
    Session run = StartSetup(dir);
    ASSERT_TRUE(EnterPaths(run, "a", "disk/", "/bbs/gsd/"));
    TypeKeys(run, CONSOLE, "Y");
    ASSERT_TRUE(WaitForText(run, CONSOLE, "Press <enter> to continue:"));
    const std::string error = RowText(run.console, 1) + RowText(run.console, 2);
    EXPECT_NE(error.find("IGM.TMP: No space left on device"), std::string::npos)
        << DescribeScreen(run.console);
    EXPECT_EQ(ReadFile(dir, "disk/IGM.DAT"), LIST);
    EXPECT_EQ(NamesIn(disk.path), (std::set<std::string>{"FILLER", "IGM.DAT", "NEWS.ASC", "TimeLeft.1"}));
}

}  // namespace
