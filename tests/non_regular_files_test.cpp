// Something that is no regular file at a host file's name (a FIFO, a device, a directory, a
// socket, a link to nothing) never holds a node: the node ends through its error handler at once, and its
// diagnosis names the file and says what stands there. Without that a FIFO keeps the open waiting forever,
// and on a caller's line the hang-up is never seen.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// How far the visit goes before it needs the file.
enum Reach {
    AT_START,           // start-up reads it
    DYING_IN_THE_LAIR,  // the news of the caller's death
    READING_THE_LOG,    // the ShadeLog at the information terminal
};

enum Kind { FIFO, DIRECTORY, DEVICE_LINK, SOCKET, DANGLING_LINK };

struct Planted {
    const char* name;
    const char* file;  // a node file's name, or a data file's name below the data directory
    bool dataFile;
    Kind kind;
    Reach reach;
};

void PrintTo(const Planted& c, std::ostream* out) {
    *out << c.name;
}

const char* Reason(Kind kind) {
    switch (kind) {
        case FIFO:
            return ": is a FIFO (named pipe), not a regular file";
        case DIRECTORY:
            return ": is a directory, not a regular file";
        case DEVICE_LINK:
            return ": is a character device, not a regular file";
        case SOCKET:
            return ": is a socket, not a regular file";
        case DANGLING_LINK:
            return ": is a symbolic link to gone/NEWS.ASC, which does not exist";
    }
    return "";
}

// A listening socket would be a peer; a bound one that nobody listens on is enough to stand there.
bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

bool Plant(const std::string& path, Kind kind) {
    std::filesystem::remove(path);
    switch (kind) {
        case FIFO:
            return mkfifo(path.c_str(), 0666) == 0;
        case DIRECTORY:
            return mkdir(path.c_str(), 0777) == 0;
        case DEVICE_LINK:
            return symlink("/dev/zero", path.c_str()) == 0;
        case SOCKET:
            return MakeSocket(path);
        case DANGLING_LINK:
            return symlink("gone/NEWS.ASC", path.c_str()) == 0;
    }
    return false;
}

class NonRegularFile : public ::testing::TestWithParam<Planted> {};

TEST_P(NonRegularFile, EndsTheNodeAtOnceNamingTheFile) {
    const Planted& c = GetParam();
    Board board = DefaultBoard();
    board.shadeLog = true;
    board.players[0].sex = "F";                      // Grave Shade kills her in the Lair...
    board.players[0].moduleData = " ABCDE*   123(";  // ...whose doors are open
    BoardDir dir = MakeBoard(board);
    const std::string name = c.dataFile ? DataFileName(board, c.file) : std::string(c.file);
    ASSERT_TRUE(Plant(dir.path + "/" + name, c.kind)) << name << ": " << std::strerror(errno);

    RunOptions options = Options({"N1"});
    UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    options.environment.push_back("GRAVDEN_LOG=" + dir.path + "/named.log");
    Session run = StartGravden(dir, options);
    if (c.reach == DYING_IN_THE_LAIR) {
        ASSERT_TRUE(WalkToTheLair(run));
        TypeKeys(run, CALLER, "T");
    }
    if (c.reach == READING_THE_LOG) {
        ASSERT_TRUE(WalkToTheTerminal(run));
        TypeKeys(run, CALLER, "4");
    }
    ExitResult end = WaitForExit(run, 20);
    ASSERT_TRUE(end.exited) << name << " held the node";
    EXPECT_EQ(end.status, 0);
    const double seconds = std::chrono::duration<double>(run.endedAt - run.started).count();
    RecordProperty("seconds_to_end", std::to_string(seconds));
    std::cout << "[ figure   ] " << c.name << ": ended " << seconds << " s after its start (clock x10)\n";

    const std::string logged = ReadFile(dir, "named.log");
    EXPECT_NE(logged.find(name + Reason(c.kind)), std::string::npos) << logged;
    EXPECT_EQ(CallerBytes(run).find(Reason(c.kind)), std::string::npos) << "a diagnosis reached the caller";
}

INSTANTIATE_TEST_SUITE_P(
    HostFiles, NonRegularFile,
    ::testing::Values(Planted{"FifoAtHostConfig", "MAZORIA.1", false, FIFO, AT_START},
                      Planted{"FifoAtModemFile", "MODEM.1", false, FIFO, AT_START},
                      Planted{"FifoAtTimeFile", "TimeLeft.1", false, FIFO, AT_START},
                      Planted{"FifoAtMessageFile", "Modulex.dat", true, FIFO, AT_START},
                      Planted{"FifoAtItemTables", "Stuff.Dat", true, FIFO, AT_START},
                      Planted{"FifoAtNameList", "NAMELIST.DAT", true, FIFO, AT_START},
                      Planted{"FifoAtPlayerFile", "PLAYERS.DAT", true, FIFO, AT_START},
                      Planted{"FifoAtNewsFile", "NEWS.ASC", true, FIFO, DYING_IN_THE_LAIR},
                      Planted{"FifoAtShadeLog", "SHADELOG.DAT", true, FIFO, READING_THE_LOG},
                      Planted{"DeviceAtModemFile", "MODEM.1", false, DEVICE_LINK, AT_START},
                      Planted{"SocketAtTimeFile", "TimeLeft.1", false, SOCKET, AT_START},
                      Planted{"DirectoryAtPlayerFile", "PLAYERS.DAT", true, DIRECTORY, AT_START},
                      Planted{"DirectoryAtNewsFile", "NEWS.ASC", true, DIRECTORY, DYING_IN_THE_LAIR},
                      Planted{"DirectoryAtShadeLog", "SHADELOG.DAT", true, DIRECTORY, READING_THE_LOG},
                      Planted{"DanglingLinkAtNewsFile", "NEWS.ASC", true, DANGLING_LINK, DYING_IN_THE_LAIR}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
