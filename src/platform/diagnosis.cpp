// Diagnoses that the sysop's screen cannot show go to the system log, and to standard error while
// nobody knows yet whether standard error is the caller's line.
#include "platform/diagnosis.h"

#include <syslog.h>
#include <unistd.h>

#include <vector>

#include "platform/console_view.h"
#include "platform/text_codec.h"

namespace {

struct DiagnosisState {
    std::string program = "gravden";       // syslog tag; openlog keeps a pointer to it
    bool logOpen = false;                  // openlog done with the current tag
    bool consoleKnown = false;             // the port start-up has decided the console's terminal
    std::vector<std::string> shownOnView;  // UTF-8 lines the live view showed, to write again
};

DiagnosisState diagnosis;

void OpenLog() {
    if (diagnosis.logOpen) return;
    openlog(diagnosis.program.c_str(), LOG_PID, LOG_USER);
    diagnosis.logOpen = true;
}

void WriteLine(int fd, const std::string& utf8) {
    const std::string line = utf8 + "\n";
    // One write, so the line is not split among other output; a failure has nowhere to go.
    [[maybe_unused]] ssize_t written = write(fd, line.data(), line.size());
}

}  // namespace

void DiagnosisConsoleKnown() {
    diagnosis.consoleKnown = true;
}

void DiagnosisReport(const std::string& line) {
    // Lines are console text (CP437); the log and a terminal want UTF-8.
    const std::string utf8 = Utf8FromCp437(line);
    if (ConsoleViewActive()) {
        diagnosis.shownOnView.push_back(utf8);
        return;
    }
    OpenLog();
    syslog(LOG_NOTICE, "%s", utf8.c_str());
    if (!diagnosis.consoleKnown) WriteLine(STDERR_FILENO, utf8);
}

void DiagnosisViewEnded(int outFd) {
    for (const std::string& line : diagnosis.shownOnView)
        WriteLine(outFd, line);
    diagnosis.shownOnView.clear();
}

void DiagnosisSetProgram(const char* name) {
    if (diagnosis.logOpen) closelog();
    diagnosis.logOpen = false;
    diagnosis.program = name;
}

void DiagnosisResetForTest() {
    if (diagnosis.logOpen) closelog();
    diagnosis = DiagnosisState{};
}
