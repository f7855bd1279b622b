// What Mazoria sees, from a fresh install: the programs installed into a prefix, the installed
// setup program run into a Mazoria directory, and the module started the way Mazoria starts it,
// from the command line that the setup program left in IGM.DAT.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"
#include "support/visit.h"

namespace {

// Runs a shell command; its standard output, or the failure.
::testing::AssertionResult RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return ::testing::AssertionFailure() << "cannot run " << command;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    if (status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << command << " ended with " << status << ":\n" << output;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Line `number` (from 1) of a CR LF text, without its line end.
std::string LineOf(const std::string& text, int number) {
    size_t start = 0;
    for (int i = 1; i < number; ++i) {
        start = text.find("\r\n", start);
        if (start == std::string::npos) return {};
        start += 2;
    }
    return text.substr(start, text.find("\r\n", start) - start);
}

TEST(MazoriaSide, InstalledProgramsPlayAVisitStartedFromIgmDat) {
    Board board = DefaultBoard();
    BoardDir dir = MakeBoard(board);
    const std::string prefix = dir.path + "/prefix";
    std::string output;
    ASSERT_TRUE(RunCommand(Quoted(GRAVDEN_CMAKE) + " --install " + Quoted(GRAVDEN_BUILD_DIR) + " --prefix " +
                               Quoted(prefix) + " 2>&1",
                           output));
    const std::string bin = prefix + "/bin/";

    // The programs carry the one version.
    std::string moduleVersion, setupVersion, spyVersion;
    ASSERT_TRUE(RunCommand(Quoted(bin + "gravden") + " --version", moduleVersion));
    ASSERT_TRUE(RunCommand(Quoted(bin + "gravden-setup") + " --version", setupVersion));
    ASSERT_EQ(moduleVersion.rfind("gravden ", 0), 0u) << moduleVersion;
    EXPECT_EQ("gravden-setup " + moduleVersion.substr(8), setupVersion);
    std::string usage;
    ASSERT_TRUE(RunCommand(Quoted(bin + "gravden") + " --help", usage));
    for (const char* variable :
         {"GRAVDEN_COM1", "GRAVDEN_COM4", "GRAVDEN_TELNET", "GRAVDEN_CHARSET", "GRAVDEN_LOG"}) {
        EXPECT_NE(usage.find(variable), std::string::npos) << variable << " missing from\n" << usage;
    }
    ASSERT_TRUE(RunCommand(Quoted(bin + "gravden-spy") + " --version", spyVersion));
    EXPECT_EQ("gravden-spy " + moduleVersion.substr(8), spyVersion);
    // Every usage fits a terminal of 80 columns.
    for (const char* program : {"gravden", "gravden-setup", "gravden-spy"}) {
        std::string text;
        ASSERT_TRUE(RunCommand(Quoted(bin + program) + " --help", text));
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << program << ": " << line;
    }

    // The sysop installs the module from the installed setup program.
    std::filesystem::create_directory(dir.path + "/gsd");
    RunOptions setupOptions = Options({}, LOCAL_MODE);
    setupOptions.program = bin + "gravden-setup";
    Session setup = StartProgram(dir.path, setupOptions);
    ASSERT_TRUE(WaitForText(setup, CONSOLE, "3) Exit from Setup"));
    ASSERT_TRUE(EnterPaths(setup, "a", dir.path + "/", dir.path + "/gsd/"));
    ASSERT_TRUE(ConfirmAndWaitForReport(setup));
    ASSERT_TRUE(BackToMenu(setup));
    TypeKeys(setup, CONSOLE, "\x1b");
    ASSERT_TRUE(WaitForExit(setup).exited);

    // Mazoria reads the module's command line, puts the node number in place of "*", and starts it
    // in its own directory with the caller's line as standard input and output.
    std::string command = LineOf(ReadFile(dir, "IGM.DAT"), 2);
    ASSERT_EQ(command, dir.path + "/gsd/GRAVDEN.EXE N*");
    command.replace(command.find('*'), 1, std::to_string(board.node));
    const size_t blank = command.rfind(' ');
    RunOptions moduleOptions = Options({command.substr(blank + 1)}, DRIVER_MODE);
    moduleOptions.program = command.substr(0, blank);
    WriteFile(dir, "TimeLeft.1", " 12 \r\n 5 \r\n");
    Session visit = StartProgram(dir.path, moduleOptions);
    ASSERT_TRUE(EnterTheDen(visit));
    ASSERT_TRUE(LeaveFromTheLobby(visit));  // exit status 0

    // What Mazoria gets back: the time file rewritten, the record saved with the module's codes and
    // the inside mark cleared.
    const std::string timeLeft = ReadFile(dir, "TimeLeft.1");
    EXPECT_TRUE(timeLeft.starts_with(" 12 \r\n") || timeLeft.starts_with(" 11 \r\n")) << Printable(timeLeft);
    EXPECT_TRUE(timeLeft.ends_with(" \r\n") && Occurrences(timeLeft, "\r\n") == 2) << Printable(timeLeft);
    const std::string record = ReadPlayerRecords(dir, board).at(0);
    EXPECT_EQ(RecordField(record, 1, 15), "Crusher        ");
    EXPECT_EQ(RecordField(record, 37 + 12, 1), " ");  // flags character 13: no longer inside
    const std::string jewels = RecordField(record, 112, 5);
    EXPECT_EQ(jewels.find_first_not_of("ABCDE"), std::string::npos) << jewels;
}

}  // namespace
