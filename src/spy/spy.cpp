// The spy's run: attach, mirror the node's console with the console view, pass the sysop's keys
// on, and say in one line why it ended.
#include "spy/spy.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/node_argument.h"
#include "platform/program_info.h"
#include "platform/signals.h"
#include "platform/watch_point.h"
#include "spy/spy_link.h"

namespace {

constexpr char LEAVE_KEY = 29;     // Ctrl-]
constexpr int PATIENCE_MS = 5000;  // how long a busy node may take to answer before the spy says so

struct SpyRun {
    int node = 0;      // the node watched
    std::string path;  // its socket, as the messages name it
};

SpyRun spy;

const char* const USAGE =
    "Usage: gravden-spy N<node>\n"
    "       gravden-spy --help | --version\n"
    "\n"
    "Shows the console of node <node> running in this directory (the caller's screen\n"
    "and the status line) and follows it live. Keys typed here are the sysop's keys\n"
    "on that node: type for the caller, Ctrl-T at a room prompt to break in and chat\n"
    "(Ctrl-T again ends the chat), function and cursor keys. Ctrl-] leaves the spy;\n"
    "the visit goes on.\n"
    "\n"
    "The node's watch point is gravden-node<node>.sock in its working directory; the\n"
    "node's user, root and members of that socket's group may watch. Keys go only to\n"
    "a listener of root, this user or the directory's owner.\n"
    "\n"
    "Environment: TERM (the terminal), LANG, LC_ALL, LC_CTYPE (its character set).\n"
    "Exit status: 0 when left with Ctrl-] or when the visit ended; 1 when no node is\n"
    "running (or its socket is stale), the node refused, the listener is not trusted,\n"
    "or the connection broke off; 2 for a wrong command line.\n"
    "\n"
    "See gravden-spy(6).\n";

std::string FullPath(const std::string& name) {
    char here[4096];
    if (!getcwd(here, sizeof here)) return name;
    return std::string(here) + (here[1] == '\0' ? "" : "/") + name;
}

// The sysop's terminal takes UTF-8: its locale says so (the view sets the locale up; before it, the
// environment's is asked).
bool TerminalIsUtf8() {
    const char* saved = setlocale(LC_CTYPE, nullptr);
    const std::string before = saved != nullptr ? saved : "C";
    if (before == "C" || before == "POSIX") setlocale(LC_CTYPE, "");
    const std::string codeset = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, before.c_str());
    return codeset == "UTF-8";
}

int Say(FILE* to, const std::string& line, int status) {
    std::fprintf(to, "gravden-spy: %s\n", line.c_str());
    return status;
}

std::string NodeName() {
    return "node " + std::to_string(spy.node);
}

// Waits for the node's first words; a node in the middle of a long output takes a moment.
SpyLinkState AwaitGreeting() {
    bool told = false;
    for (;;) {
        pollfd p{spyLink.fd, POLLIN, 0};
        const int ready = poll(&p, 1, PATIENCE_MS);
        if (ready == 0 && !told) {
            told = true;
            Say(stderr, "waiting for " + NodeName() + " to answer...", 0);
        }
        if (TerminationRequested()) return LINK_LOST;
        if (ready <= 0) continue;
        const SpyLinkState state = SpyLinkReceive();
        if (state != LINK_OPEN || spyLink.greeted) return state;
    }
}

// The sysop's keys until Ctrl-]; false when the sysop left.
bool PassKeys() {
    for (;;) {
        const std::string key = ConsoleViewReadKey();
        if (key.empty()) return ConsoleViewActive();
        if (key.size() == 1 && key[0] == LEAVE_KEY) return false;
        SpyLinkSendKey(key);
    }
}

// Follows the node until it ends, the link breaks or the sysop leaves; the state it ended in.
SpyLinkState Follow() {
    for (;;) {
        ConsoleViewRefresh();
        pollfd fds[3] = {
            {spyLink.fd, POLLIN, 0}, {ConsoleViewInputFd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
        // A signal (the terminal's new size among them) ends the poll early; curses has the
        // resize waiting among its keys.
        const bool interrupted = poll(fds, 3, -1) < 0;
        if (TerminationRequested()) return LINK_OPEN;
        if (fds[0].revents != 0) {
            const SpyLinkState state = SpyLinkReceive();
            if (state != LINK_OPEN) return state;
        }
        if ((interrupted || fds[1].revents != 0) && !PassKeys()) return LINK_OPEN;
    }
}

// The line that says how the watch ended, and the exit status.
int Farewell(SpyLinkState state) {
    switch (state) {
        case LINK_OPEN:
            return Say(stdout, "left " + NodeName() + "; the visit goes on.", 0);
        case LINK_ENDED:
            return Say(stdout, "the visit on " + NodeName() + " has ended.", 0);
        case LINK_REFUSED:
            // The peer's words reach the terminal with their control bytes shown, never acted on.
            return Say(stderr,
                       NodeName() +
                           " refused to be watched: " + SpyPeerText(spyLink.refusal, TerminalIsUtf8()) + ".",
                       1);
        case LINK_LOST:
            return Say(stderr,
                       NodeName() + " broke off the watch (the node stopped, or this spy fell behind).", 1);
        case LINK_NOT_A_NODE:
            break;
    }
    return Say(stderr, spy.path + " is not the watch point of a node of this version.", 1);
}

}  // namespace

int RunSpy(int argc, char** argv) {
    if (AnswerProgramInfo(argc, argv, "gravden-spy", USAGE)) return 0;
    const std::string commandLine = JoinedArguments(argc, argv);
    if (!NodeNumberFromCommandLine(commandLine, spy.node)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // As the module refuses it: N100 would otherwise watch node 10, another caller's node.
    if (NodeNumberTooLong(commandLine))
        return Say(
            stderr,
            "the node number in \"" + commandLine + "\" has more than two digits: the nodes are 0 to 99.", 2);
    spy.path = FullPath(WatchPointPath(spy.node));
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return Say(stderr, "standard input and output must be the sysop's terminal.", 1);
    int error = 0;
    if (!SpyLinkConnect(WatchPointPath(spy.node), error)) {
        // A socket nobody listens on was left by a node that is gone.
        if (error == ECONNREFUSED)
            return Say(stderr,
                       "the watch point " + WatchPointPath(spy.node) +
                           " is stale: no node is running on it; the next visit replaces it",
                       1);
        return Say(
            stderr,
            (error == ENOENT ? "no " + NodeName() + " to watch: " : "cannot watch " + NodeName() + ": ") +
                spy.path + ": " + std::strerror(error) + ".",
            1);
    }
    // Anyone who may create files here could listen at the name before the node: the sysop's keys
    // go only to a listener of root, this user or the directory's owner.
    const std::string stranger = SpyLinkStranger(".");
    if (!stranger.empty()) {
        SpyLinkClose();
        return Say(
            stderr,
            DiagnosisPrintable("the watch point " + WatchPointPath(spy.node) + " is held by " + stranger +
                               ", not by root, this user or the owner of this directory; no key is sent to "
                               "it."),
            1);
    }
    SignalsInstall();
    SpyLinkState state = AwaitGreeting();
    if (state == LINK_OPEN) {
        if (!ConsoleViewStart(STDIN_FILENO, STDOUT_FILENO)) {
            SpyLinkClose();
            return Say(stderr, "the terminal cannot show the console (is TERM right?).", 1);
        }
        state = Follow();
        ConsoleViewStop();
    }
    SpyLinkClose();
    return Farewell(state);
}
