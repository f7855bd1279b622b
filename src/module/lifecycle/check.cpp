/*
 * Runs a fixed row of checks for one node and turns the number of failures into an exit status.
 * RunCheck settles the node number first, because the names of the node's files are built from it.
 * The host configuration then fills visit and the modem file fills terminal; later checks read
 * those shared values, so the order matters. The steps that read files run inside Check, which
 * turns a fault into a FAIL line so that one bad file does not stop the rest. Fails alone raises
 * the shared count.
 */
#include "module/lifecycle/check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "module/adventure/shadelog.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/name_list.h"
#include "module/hostdata/player_file.h"
#include "module/lifecycle/host_config.h"
#include "module/terminal/modem_config.h"
#include "module/terminal/terminal_state.h"
#include "platform/diagnosis.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/node_argument.h"
#include "platform/serial.h"
#include "platform/text_codec.h"
#include "platform/text_reader.h"

namespace {

// What the checks found so far.
struct CheckState {
    int problems = 0;  // checks that do not hold
};

CheckState check;

// Texts from host files may hold any byte: control bytes as ^X forms, CP437 as UTF-8.
std::string Shown(const std::string& text) {
    const std::string printable = DiagnosisPrintable(text);
    try {
        return Utf8FromCp437(printable);
    } catch (const RuntimeFault&) {
        return printable;
    }
}

void Say(const char* mark, const std::string& text) {
    // The mark is padded to six columns so that the texts line up: "ok" gets four blanks, "FAIL"
    // two. The flush puts each line out before the next check starts.
    std::printf("%-6s%s\n", mark, Shown(text).c_str());
    std::fflush(stdout);
}

void Holds(const std::string& text) {
    Say("ok", text);
}

void Fails(const std::string& text) {
    // Each call adds one. A step that has called Fails must therefore return an empty string, or
    // an ok line follows, and must not throw, or Check counts it a second time.
    ++check.problems;
    Say("FAIL", text);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Runs one check: the step returns the text of its "ok" line, or "" after it has said what fails
// itself; a fault it raises fails the check with the fault's text (the file and the reason) and
// the advice.
void Check(const std::string& advice, const std::function<std::string()>& step) {
    try {
        const std::string holds = step();
        if (!holds.empty()) Holds(holds);
    } catch (const std::exception& fault) {
        // The full stop is added here, so the advice is written as whole sentences: a fault "X:
        // reason" with the advice "Do Y." prints "X: reason. Do Y.", and with none "X: reason."
        Fails(std::string(fault.what()) + (advice.empty() ? "." : ". " + advice));
    }
}

// The reason access() gives for the mode on the path, or "" when it is granted.
std::string AccessProblem(const std::string& path, int mode) {
    // access() tests without opening or creating anything, and answers for the real user id, not
    // the effective one. errno is read at once, before another call can replace it.
    if (access(path.c_str(), mode) == 0) return "";
    return std::strerror(errno);
}

// For a shared file: a note when its group may not write it, as the nodes of other users of the
// board's group then cannot.
std::string GroupNote(const std::string& path) {
    struct stat info {};
    // A failed stat gives no note either: the note only extends an ok line and is not counted as a
    // failure. Mode 0660 gives none, mode 0640 gives one.
    if (stat(path.c_str(), &info) != 0 || (info.st_mode & S_IWGRP) != 0) return "";
    return "; its group may not write it, so nodes run as other users of the group cannot (chmod g+w)";
}

// "data/NEWS.ASC" gives "data", "/NEWS.ASC" gives "/" instead of an empty string, and a bare
// "NEWS.ASC" gives ".", so access() has a directory to test in each case.
std::string DirectoryPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void CheckNodeDirectory() {
    char here[4096];
    const std::string directory = getcwd(here, sizeof here) != nullptr ? here : ".";
    // Making a file in a directory takes write and search permission together, so both are asked
    // for. The test is on ".", so a failed getcwd costs the message its path and nothing more.
    const std::string problem = AccessProblem(".", W_OK | X_OK);
    if (problem.empty()) {
        Holds("node directory " + directory + ": the node's user may create its watch point and log here");
        return;
    }
    Fails("node directory " + directory + ": " + problem +
          ". The node's user must be able to create files here (the watch point, GRAVDEN.LOG, the time "
          "file's temporary): give the directory to the board's group with group write permission.");
}

void CheckHostConfig(const std::string& name) {
    if (!FileExists(name)) {
        Fails(name +
              ": missing. Mazoria writes it for the node; without it the data directory is this "
              "directory and no news file is named.");
        return;
    }
    Check("Mazoria writes it for the node; see that it is Mazoria's own file.", [&] {
        // Both results go straight into visit, where the data directory and news file checks find
        // them. After a missing file or a fault the run goes on with whatever visit holds by then.
        ParseHostConfig(ReadHostConfigBytes(name), visit.NewsFile, visit.DataPath);
        return name + ": data directory " + Quoted(visit.DataPath) + ", news file " + Quoted(visit.NewsFile);
    });
}

// Returns whether the caller's name is known.
bool CheckModemFile(const std::string& name) {
    bool read = false;
    Check(
        "Mazoria writes it when a caller enters; for a test, nine items one per line: caller's name, "
        "port (0 local), interrupt, data bits, parity, stop bits, speed, flow control, driver (1).",
        [&] {
            ParseModemConfig(ReadSmallFile(name));
            read = true;
            return name + ": caller " + Quoted(terminal.CallerName) + ", port " +
                   std::to_string(terminal.portNumber) + ", driver " + std::to_string(terminal.useFossil);
        });
    return read;
}

// Local mode and driver mode hold before a device is looked for, because neither uses one: port 1
// with driver 1 needs no device. Otherwise the port must give a device name, and that must be a
// character device the user may read and write.
void CheckSerialDevice() {
    const int port = terminal.portNumber;
    if (port <= 0) {
        Holds("line: port 0, local mode: the sysop's console alone, no caller's line");
        return;
    }
    if (terminal.useFossil != 0) {
        Holds("line: driver mode: the caller's line is the standard input and output the host gives");
        return;
    }
    const std::string device = SerialDeviceOfPort(port);
    if (device.empty()) {
        Fails("line: port " + std::to_string(port) +
              " names no serial device. Ports are 0 (local) and 1-4, or the addresses 1016, 760, 1000 and "
              "744; or set the driver item to 1 for a line on standard input and output.");
        return;
    }
    // Starts zeroed so that the mode tells a failed stat from the wrong kind of file: 0 means
    // errno has the reason, while a regular file is reported as "not a character device".
    struct stat info {};
    if (stat(device.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) {
        const std::string reason =
            S_ISCHR(info.st_mode) || info.st_mode == 0 ? std::strerror(errno) : "not a character device";
        Fails("line: " + device + " for port " + std::to_string(port) + ": " + reason +
              ". Name the port's serial device in GRAVDEN_COM1..GRAVDEN_COM4.");
        return;
    }
    const std::string problem = AccessProblem(device, R_OK | W_OK);
    if (!problem.empty()) {
        Fails("line: " + device + ": " + problem +
              ". The node's user must read and write the device: add it to the device's group (dialout).");
        return;
    }
    Holds("line: " + device + " for port " + std::to_string(port));
}

void CheckLineSettings() {
    for (const auto& [variable, problem] :
         {std::pair<const char*, std::string>{"GRAVDEN_TELNET", TelnetSettingProblem()},
          std::pair<const char*, std::string>{"GRAVDEN_CHARSET", CharsetSettingProblem()}}) {
        const char* value = std::getenv(variable);
        if (!problem.empty()) {
            Fails(problem + " Set it to one of the values gravden(6) gives, or unset it.");
        } else {
            Holds(std::string(variable) + (value == nullptr ? ": unset" : "=" + Quoted(value)));
        }
    }
}

void CheckTimeFile(const std::string& name) {
    Check(
        "Mazoria writes it when a caller enters; for a test, the minutes and the seconds left, one per line.",
        [&] {
            long minutes = 0;
            long seconds = 0;
            const std::string bytes = ReadSmallFile(name);
            NameFileInFaults(name, [&] { ParseTimeLeft(bytes, minutes, seconds); });
            const std::string problem = AccessProblem(name, W_OK);
            if (!problem.empty()) {
                Fails(name + ": " + problem +
                      ". The node's user must be able to write it, or the caller is never charged.");
                return std::string();
            }
            // Whole minutes decide: 0 minutes 59 seconds fails, 1 minute 0 seconds holds.
            if (minutes < 1) {
                Fails(name + ": less than a minute left, so a visit ends at once.");
                return std::string();
            }
            return name + ": " + std::to_string(minutes) + " minutes " + std::to_string(seconds) +
                   " seconds left";
        });
}

void CheckDataDirectory() {
    if (DataDirectoryFound(visit.DataPath)) {
        Holds("data directory " + Quoted(visit.DataPath) + " found");
        return;
    }
    Fails("data directory " + Quoted(visit.DataPath) +
          " (record 6 of the host configuration) not found. DATA directory not found... please run Install.");
}

void CheckMessageFile() {
    // The name is joined on as it is, here and in the checks below, so DataPath must be empty or
    // end in a separator: "data/" gives "data/Modulex.dat".
    const std::string path = visit.DataPath + "Modulex.dat";
    Check("It is Mazoria's message file, in its data directory.", [&] {
        FileHandle file = OpenForReading(path);
        ReadRecord(file, 1, MESSAGE_RECORD_LENGTH);
        CloseFile(file);
        return file.path + ": opens and reads";
    });
}

void CheckItemTables() {
    const std::string path = visit.DataPath + "Stuff.Dat";
    Check("It is Mazoria's item tables, fourteen lists in its data directory.", [&] {
        LoadItemTables(visit.DataPath);  // as the visit reads it: only its start, named in faults
        return path + ": the fourteen lists read";
    });
}

// Returns the caller's game name, or "".
std::string CheckNameList(bool callerKnown) {
    const std::string path = visit.DataPath + "NAMELIST.DAT";
    // Declared outside the step because Check returns nothing; the step fills it by reference. It
    // stays empty when the caller is unknown or not listed, or when the lookup faults.
    std::string gameName;
    Check("It is Mazoria's name list: one line per player, the name, \"~\", the game name.", [&] {
        if (!callerKnown) {
            // Read through as the search reads it, a block at a time, whatever its size.
            TextReader reader = OpenTextReader(path);
            LinePiece piece;
            while (ReadLinePiece(reader, piece)) {
            }
            CloseTextReader(reader);
            return path + ": reads (no caller's name to look up)";
        }
        gameName = LookupGameName(visit.DataPath, terminal.CallerName);
        if (gameName.empty()) {
            Fails(path + ": " + Quoted(terminal.CallerName) +
                  " is not in it, so the visit would end at once. Let the caller play Mazoria first.");
            return std::string();
        }
        return path + ": " + Quoted(terminal.CallerName) + " plays as " + Quoted(gameName);
    });
    return gameName;
}

void CheckPlayerFile(const std::string& gameName) {
    const std::string path = visit.DataPath + "PLAYERS.DAT";
    Check("It is Mazoria's player file, in its data directory.", [&] {
        if (!gameName.empty()) {
            LoadPlayer(visit.DataPath, gameName);
            // The outcome of LoadPlayer is taken from the shared host data: an empty loadedName
            // after the call means that no record was found.
            if (hostdata.loadedName.empty()) {
                Fails(path + ": no record of " + Quoted(gameName) + ", so the caller cannot play.");
                return std::string();
            }
        } else {
            // Without a game name there is no record to look for, but the file is still opened and
            // its permission tested, so a name list problem does not hide one here.
            FileHandle file = OpenForReading(path);
            CloseFile(file);
        }
        // access() takes a path exactly as given, so it gets the one LocatePath returns and not
        // the joined one.
        const std::string problem = AccessProblem(LocatePath(path), W_OK);
        if (!problem.empty()) {
            Fails(path + ": " + problem +
                  ". The node's user must write it (every save does): give it to the board's group, mode "
                  "0660.");
            return std::string();
        }
        return path + ": " + (gameName.empty() ? std::string("opens") : "the record of " + Quoted(gameName)) +
               ", writable" + GroupNote(LocatePath(path));
    });
}

// A shared file the node appends to: a regular file it may write, or a missing one whose
// directory takes it.
std::string SharedFileState(const std::string& path, const std::string& missing) {
    const std::string located = LocatePath(path);
    if (!FileExists(located)) {
        const std::string problem = AccessProblem(DirectoryPart(located), W_OK | X_OK);
        if (!problem.empty()) {
            Fails(path + ": missing, and its directory does not take it: " + problem + ".");
            return "";
        }
        return path + ": " + missing;
    }
    // Opened for reading only: opening it to append could create or touch the file, so the right
    // to write is left to access().
    FileHandle file = OpenForReading(located);
    CloseFile(file);
    const std::string problem = AccessProblem(located, W_OK);
    if (!problem.empty()) {
        Fails(path + ": " + problem +
              ". The node's user must append to it: give it to the board's group, mode 0660.");
        return "";
    }
    return path + ": writable" + GroupNote(located);
}

void CheckShadeLog() {
    const std::string path = ShadeLogPath();
    Check("", [&] {
        if (!FileExists(path)) {
            // The located paths are compared because the data directory may be the node's own,
            // where both names mean one file and there is nothing to copy.
            if (FileExists("SHADELOG.DAT") && LocatePath(path) != LocatePath("SHADELOG.DAT")) {
                Fails(path +
                      ": missing, but SHADELOG.DAT stands beside Mazoria, where the module never reads it. "
                      "Copy it into the data directory " +
                      Quoted(visit.DataPath) + ".");
                return std::string();
            }
            Fails(path +
                  ": missing; the module would make it empty, without its heading. Run gravden-setup's "
                  "Install, or copy SHADELOG.DAT into the data directory.");
            return std::string();
        }
        return SharedFileState(path, "");
    });
}

void CheckNewsFile(const std::string& hostConfig) {
    // Tested first, because an empty name would otherwise be treated as a missing file and could
    // pass. A named file that does not exist yet holds if its directory can take it.
    if (visit.NewsFile.empty()) {
        Fails("news file: record 2 of " + hostConfig + " names none, so the first news line ends the visit.");
        return;
    }
    Check("", [&] { return SharedFileState(visit.NewsFile, "missing; made with the first news line"); });
}

}  // namespace

int RunCheck(int argc, char** argv) {
    check = CheckState{};
    // argv + 1 puts "--check" in the place of the program's name: for gravden --check N1, argc is
    // 3 and two arguments are passed on.
    const std::string commandLine = JoinedArguments(argc - 1, argv + 1);  // what follows --check
    if (!NodeNumberFromCommandLine(commandLine, visit.NodeNumber)) {
        Fails("node: no node number. Run gravden --check N<node> with the node's number, N1 for node 1.");
        return 1;
    }
    if (NodeNumberTooLong(commandLine)) {
        Fails("node: " + Quoted(commandLine) + " has more than two digits: the nodes are 0 to 99.");
        return 1;
    }
    Holds("node " + std::to_string(visit.NodeNumber));
    CheckNodeDirectory();
    const std::string hostConfig = HostConfigFileName(visit.NodeNumber);
    CheckHostConfig(hostConfig);
    const bool callerKnown = CheckModemFile(ModemConfigFileName(visit.NodeNumber));
    if (callerKnown) CheckSerialDevice();
    CheckLineSettings();
    CheckTimeFile(TimeFileName(visit.NodeNumber));
    CheckDataDirectory();
    CheckMessageFile();
    CheckItemTables();
    // The name list is checked first, as the argument, and its game name, or an empty string,
    // decides how the player file is tested.
    CheckPlayerFile(CheckNameList(callerKnown));
    CheckShadeLog();
    CheckNewsFile(hostConfig);
    if (check.problems == 0) {
        std::printf("All checks hold: node %d is ready for its first caller.\n", visit.NodeNumber);
        return 0;
    }
    // Counts calls of Fails, not kinds of check: two bad line settings alone print "2 checks
    // failed.", a single one "1 check failed."
    std::printf("%d check%s failed.\n", check.problems, check.problems == 1 ? "" : "s");
    return 1;
}
