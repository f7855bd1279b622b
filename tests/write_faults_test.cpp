// Writes that fail half-way (a full disk, a failing device, a file or directory the program may not
// write): no file is left torn. A record is its old or its new bytes, an appended line is there
// whole or not at all, a replaced file is the old one or the new one, and no temporary is left.
// The faults come from the fault shim, one chosen call at a time, and, run by root, from a real
// full file system.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"
#include "support/visit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct WriterResult {
    int status = -1;     // the exit status; 0 when the operation succeeded
    std::string output;  // the fault's text
};

// A file_writer started and not yet waited for.
struct Writer {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
};

// Starts file_writer with the arguments, under the fault shim when `faults` is not empty.
Writer StartWriter(const std::vector<std::string>& arguments, const std::string& faults = "") {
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
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    Writer writer;
    const int spawned = posix_spawn(&writer.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    writer.out = out[0];
    if (spawned != 0) writer.pid = -1;
    return writer;
}

constexpr int WRITER_SECONDS = 30;  // far more than any operation of file_writer takes

// Reads the writer's output to its end and waits for it; one still running after WRITER_SECONDS
// is killed, and its status is -1.
WriterResult FinishWriter(Writer& writer) {
    WriterResult result;
    char block[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WRITER_SECONDS);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{writer.out, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            if (writer.pid > 0) kill(writer.pid, SIGKILL);
            break;
        }
        const ssize_t n = read(writer.out, block, sizeof block);
        if (n <= 0) break;
        result.output.append(block, static_cast<size_t>(n));
    }
    close(writer.out);
    if (writer.pid < 0) return result;
    int status = 0;
    waitpid(writer.pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

WriterResult RunWriter(const std::vector<std::string>& arguments, const std::string& faults = "") {
    Writer writer = StartWriter(arguments, faults);
    return FinishWriter(writer);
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
                             // Another machine's node made the file between the look and the
                             // create, and the filesystem (sshfs) tells the lost race by EPERM.
                             WriteFault{"AppendWhoseCreateLostTheRaceForTheName",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "open:1:ENOENT:NEWS.ASC,open:2:ENOENT:NEWS.ASC,open:3:EPERM:NEWS.ASC",
                                        NEWS + NEW_LINES,
                                        "",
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
                             WriteFault{"AppendWithNoRoomToReserveIsNotStarted",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "fallocate:1:ENOSPC,write:1+:SHORT",
                                        NEWS,
                                        "No space left on device",
                                        ""},
                             WriteFault{"AppendOverTheQuotaIsNotStarted",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "fallocate:1:EDQUOT,write:1+:SHORT",
                                        NEWS,
                                        "Disk quota exceeded",
                                        ""},
                             WriteFault{"AppendWhereNothingCanBeReservedIsWritten",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "fallocate:1:95",  // EOPNOTSUPP
                                        NEWS + NEW_LINES,
                                        "",
                                        ""},
                             WriteFault{"AppendThatCannotBeCutBackIsBlanked",
                                        "NEWS.ASC",
                                        {"append", NEW_LINES},
                                        "write:1:SHORT,write:2:ENOSPC,ftruncate:1:EIO",
                                        NEWS + std::string(12, ' ') + "\r\n",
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

// Appends the bytes as the door game does: one write on an append-mode descriptor, no lock.
void AppendWithoutLock(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// A writer that takes no lock (the door game) appends its line behind the first half of an append
// whose rest fails seconds later: that line stays whole, and the failed half becomes a blank line.
TEST(AppendFaults, ALineAppendedBehindAFailedAppendStaysWhole) {
    BoardDir dir;
    WriteFile(dir, "NEWS.ASC", NEWS);
    const std::string path = dir.path + "/NEWS.ASC";
    Writer writer = StartWriter({"append", path, NEW_LINES}, "write:1:SHORT,write:2:ENOSPC/3000");
    ASSERT_TRUE(WaitForGrowth(path, NEWS.size()));
    const std::string door = "a line of the door game\r\n";
    AppendWithoutLock(path, door);
    WriterResult result = FinishWriter(writer);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(path + ": No space left on device"), std::string::npos) << result.output;
    EXPECT_EQ(ReadFile(dir, "NEWS.ASC"), NEWS + std::string(12, ' ') + "\r\n" + door);
}

// A lock that another process holds on a range of the file, as an open file description lock.
struct HeldLock {
    int fd = -1;
    bool held = false;
    HeldLock(const std::string& path, long long start, long long length) {
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        held = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldLock() {
        if (fd >= 0) close(fd);
    }
};

constexpr long long APPEND_LOCK_BYTE = 1LL << 62;  // the byte every append locks, as the guide says

// An append waits a few seconds for the lock another node holds, then fails naming the file and
// the reason, with nothing written.
TEST(AppendLock, ALockHeldTooLongFailsTheAppendNamingTheFile) {
    BoardDir dir;
    WriteFile(dir, "NEWS.ASC", NEWS);
    const std::string path = dir.path + "/NEWS.ASC";
    HeldLock lock(path, APPEND_LOCK_BYTE, 1);
    ASSERT_TRUE(lock.held) << strerror(errno);
    WriterResult result = RunWriter({"append", path, NEW_LINES});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(path + ": held by another process"), std::string::npos) << result.output;
    EXPECT_EQ(ReadFile(dir, "NEWS.ASC"), NEWS);
}

// A lock on the file's bytes, as a reader may take one, does not stand in the way of an append.
TEST(AppendLock, ALockOnTheFilesBytesLetsTheAppendThrough) {
    BoardDir dir;
    WriteFile(dir, "NEWS.ASC", NEWS);
    const std::string path = dir.path + "/NEWS.ASC";
    HeldLock lock(path, 0, 1 << 20);
    ASSERT_TRUE(lock.held) << strerror(errno);
    WriterResult result = RunWriter({"append", path, NEW_LINES});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ReadFile(dir, "NEWS.ASC"), NEWS + NEW_LINES);
}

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

// With a file size limit (`ulimit -f`) the write that would pass it fails like any other: the visit
// ends in order with status 0, the file it went to is left as it was, and the watch point's socket
// is gone. Two writes meet the limit: the start-up's save of a record that lies past it, and a
// news line in the Lair (the caller dies there) that would take the news file past it.
struct SizeLimitCase {
    const char* name;
    bool recordPastTheLimit;  // else the news line
};

void PrintTo(const SizeLimitCase& c, std::ostream* out) {
    *out << c.name;
}

class FileSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(FileSizeLimit, EndsTheVisitInOrderAndTearsNothing) {
    const SizeLimitCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    board.players[0].sex = "F";
    board.players[0].moduleData = " ABCDE*   123(";   // both doors open
    const int others = c.recordPastTheLimit ? 4 : 0;  // in front of the caller's record
    for (int i = 1; i <= others; ++i) {
        PlayerSpec other;
        other.name = "Other " + std::to_string(i);
        board.players.insert(board.players.begin(), other);
    }
    BoardDir dir = MakeBoard(board);
    std::string news;
    while (news.size() < 2000)
        news += "an old line of the news\r\n";
    WriteFile(dir, board.newsFile, news);
    const std::string players = ReadFile(dir, DataFileName(board, "PLAYERS.DAT"));
    const size_t callerRecord = static_cast<size_t>(others) * PLAYER_RECORD_BYTES;

    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    options.fileSizeLimit = c.recordPastTheLimit ? static_cast<long long>(callerRecord) + 40
                                                 : static_cast<long long>(news.size()) + 10;
    Session run = StartGravden(dir, options);
    if (!c.recordPastTheLimit) {
        ASSERT_TRUE(WalkToTheLair(run));
        TypeKeys(run, CALLER, "T");
    }
    ExitResult end = WaitForExit(run, 15);
    ASSERT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, board.newsFile), news);
    if (c.recordPastTheLimit) {
        EXPECT_EQ(ReadFile(dir, DataFileName(board, "PLAYERS.DAT")), players);
    }
    EXPECT_FALSE(fs::exists(dir.path + "/gravden-node1.sock"));
}

INSTANTIATE_TEST_SUITE_P(Writes, FileSizeLimit,
                         ::testing::Values(SizeLimitCase{"RecordPastTheLimit", true},
                                           SizeLimitCase{"NewsLinePastTheLimit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The diagnosis log takes a line whole or not at all: a write the disk cuts short is completed,
// and a line whose rest finds no room, or for which no room can be reserved, is left out; the lines
// before and after it stand whole. The diagnoses are those of a data directory that is missing.
struct LogFaultCase {
    const char* name;
    const char* faults;  // GRAVDEN_FAULTS on the log
    int linesLost;       // of those the run writes without faults
};

void PrintTo(const LogFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DiagnosisLogFaults : public ::testing::TestWithParam<LogFaultCase> {};

// The lines of a GRAVDEN_LOG after a run that fails to start on a board without its data
// directory, with the faults given.
std::string LogOfAFailedStart(const std::string& faults) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    Board moved = board;
    moved.dataDirectory = "nowhere/";
    WriteFile(dir, HostConfigName(1), HostConfigBytes(moved));
    RunOptions options = Options({"N1"}, LOCAL_MODE);
    UseFakeTime(options, "+0 x10");
    options.environment.push_back("GRAVDEN_LOG=" + dir.path + "/named.log");
    if (!faults.empty()) UseFaults(options, faults);
    Session run = StartGravden(dir, options);
    EXPECT_TRUE(WaitForExit(run, 10).exited);
    return ReadFile(dir, "named.log");
}

TEST_P(DiagnosisLogFaults, ALogLineIsWholeOrAbsent) {
    const LogFaultCase& c = GetParam();
    const std::string whole = LogOfAFailedStart("");
    const std::string logged = LogOfAFailedStart(c.faults);
    const int lines = Occurrences(whole, "\n");
    ASSERT_GT(lines, 1) << whole;
    EXPECT_EQ(Occurrences(logged, "\n"), lines - c.linesLost) << logged;
    EXPECT_TRUE(logged.empty() || logged.back() == '\n') << logged;
    for (size_t from = 0; from < logged.size();) {
        const size_t end = logged.find('\n', from);
        const std::string line = logged.substr(from, end - from);
        EXPECT_NE(line.find(" node 1 gravden: "), std::string::npos) << "torn: " << Printable(line);
        EXPECT_EQ(line.size() > 19 ? line.substr(19, 6) : "", " node ") << Printable(line);
        from = end == std::string::npos ? logged.size() : end + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, DiagnosisLogFaults,
    ::testing::Values(LogFaultCase{"LineCutShortIsCompleted", "write:1:SHORT:named.log", 0},
                      LogFaultCase{"LineWhoseRestFailsIsLeftOut",
                                   "write:1:SHORT:named.log,write:2:ENOSPC:named.log", 1},
                      LogFaultCase{"LineWithNoRoomIsLeftOut", "fallocate:1:ENOSPC:named.log", 1}),
    [](const auto& info) { return std::string(info.param.name); });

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
